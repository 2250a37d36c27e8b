#include "ClassicsCommand.h"

#include "AppPaths.h"
#include "Database.h"
#include "LineNames.h"
#include "PoemTable.h"
#include "Surname.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QHash>

using namespace Qt::StringLiterals;

namespace orv::cli {

namespace {

// What the output needs of a character: its first reading in tWord (a
// surname's reading comes first there) and its element.
struct CharacterFacts
{
    QString py;
    QString wuxing;
    bool inauspicious = false;
};

// Every character's facts from one pass over tWord: tWord has no index on
// Word, so a look-up per character would scan it thousands of times.
QHash<QString, CharacterFacts> readCharacters(Database &db)
{
    QHash<QString, CharacterFacts> facts;
    Statement s = db.prepare(u"SELECT Word, PY, wuxing, xiong FROM tWord ORDER BY ID"_s);
    while (s.step()) {
        const QString word = s.text(0);
        if (!facts.contains(word))
            facts.insert(word, {s.text(1), s.text(2), s.text(3) == u"1"_s});
    }
    return facts;
}

} // namespace

int runClassics(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    const QCommandLineOption surnameOption(u"surname"_s, u"The surname (one or two characters)."_s, u"text"_s);
    const QCommandLineOption bookOption(u"book"_s, u"Only lines of this book (诗经 楚辞 论语 唐诗三百首 宋词)."_s,
                                        u"book"_s);
    const QCommandLineOption topOption(u"top"_s, u"How many names to print."_s, u"count"_s, u"20"_s);
    const QCommandLineOption elementsOption(u"elements"_s, u"Only characters of these elements (金木水火土)."_s,
                                            u"elements"_s);
    const QCommandLineOption dataOption(u"data"_s, u"The data file."_s, u"file"_s, AppPaths::dataFile());
    const QCommandLineOption lexiconOption(u"lexicon"_s, u"Word list that marks pairs forming a word."_s, u"file"_s,
                                           classics::Lexicon::defaultPath());
    parser.addOptions({surnameOption, bookOption, topOption, elementsOption, dataOption, lexiconOption});
    bool topOk = false;
    if (!parser.parse(QStringList{u"orvasel-name classics"_s} + args)) {
        err << "orvasel-name classics: " << parser.errorText() << '\n';
        return 2;
    }
    const QString surname = parser.value(surnameOption).trimmed();
    const int top = parser.value(topOption).toInt(&topOk);
    if (surname.isEmpty() || !topOk || top <= 0) {
        err << "orvasel-name classics: needs --surname and a positive --top\n";
        return 2;
    }
    const QString elements = parser.value(elementsOption);
    for (const QChar c : elements) {
        if (!u"金木水火土"_s.contains(c)) {
            err << "orvasel-name classics: --elements takes 金 木 水 火 土, not " << c << '\n';
            return 2;
        }
    }

    try {
        const QString path = parser.value(dataOption);
        if (!QFileInfo::exists(path))
            throw Error(u"%1 is missing; make it with %2"_s.arg(path, AppPaths::makeDataFileCommand(path)));
        Database db(path);
        if (!classics::hasPoemTable(db))
            throw Error(u"%1 holds no lines of the classics; rebuild it with orvasel-dict --poetry"_s.arg(path));
        const SurnameRecord record = LookupSurname(db, surname);
        if (record.word != surname)
            throw Error(u"the dictionary does not know the surname %1"_s.arg(surname));

        // The dictionary's filters of the generator are to be plugged in here;
        // for now a character must be in tWord, not inauspicious and, when
        // asked, of a wanted element.
        const QHash<QString, CharacterFacts> characters = readCharacters(db);
        const classics::CharacterFilter keep = [&](const QString &character) {
            const auto facts = characters.constFind(character);
            return facts != characters.cend() && !facts->inauspicious
                && (elements.isEmpty() || elements.contains(facts->wuxing));
        };
        const classics::Lexicon lexicon = classics::Lexicon::load(parser.value(lexiconOption));

        Statement lines = parser.isSet(bookOption)
            ? db.prepare(u"SELECT id, book, title, author, line FROM tPoem WHERE book = ? ORDER BY id"_s)
            : db.prepare(u"SELECT id, book, title, author, line FROM tPoem ORDER BY id"_s);
        if (parser.isSet(bookOption))
            lines.bind(1, parser.value(bookOption));
        classics::NameCollector collector;
        while (lines.step()) {
            const classics::PoemRow row{lines.int64(0), lines.text(1), lines.text(2), lines.text(3), lines.text(4)};
            collector.add(row, classics::namesInLine(row.line, keep, &lexicon));
        }

        // The score column is the pick's quality until the analysis score is
        // plugged in; names of equal quality come by the number of lines.
        const QList<classics::SourcedName> names = collector.names(top);
        for (qsizetype i = 0; i < names.size(); ++i) {
            const classics::SourcedName &n = names[i];
            QStringList pinyin{record.py};
            for (const char32_t c : n.pick.given.toUcs4())
                pinyin << characters.value(QString::fromUcs4(&c, 1)).py;
            out << record.word << n.pick.given << '\t' << pinyin.join(u' ') << '\t' << n.pick.quality << '\t'
                << n.source.book << '\t' << n.source.title << '\t' << n.source.line << '\n';
        }
    } catch (const Error &e) {
        err << "orvasel-name classics: " << e.message() << '\n';
        return 1;
    }
    return 0;
}

} // namespace orv::cli
