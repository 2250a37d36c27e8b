#include "ClassicsCommand.h"

#include "AppPaths.h"
#include "ClassicsGeneration.h"
#include "Database.h"
#include "LineNames.h"
#include "PoemTable.h"
#include "Surname.h"
#include "Text.h"

#include <QCommandLineParser>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace orv::cli {

namespace {

QString readingOf(Database &db, int id)
{
    Statement s = db.prepare(u"SELECT PY FROM tWord WHERE ID = ?"_s);
    s.bind(1, id);
    return s.step() ? s.text(0) : QString();
}

} // namespace

int runClassics(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    const QCommandLineOption surnameOption(u"surname"_s, u"The surname (one or two characters)."_s, u"text"_s);
    const QCommandLineOption bookOption(u"book"_s, u"Only lines of this book (诗经 楚辞 论语 唐诗三百首 宋词)."_s,
                                        u"book"_s);
    const QCommandLineOption topOption(u"top"_s, u"How many names to print."_s, u"count"_s, u"20"_s);
    const QCommandLineOption elementsOption(u"elements"_s, u"Only names holding one of these elements (金木水火土)."_s,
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
        if (!IsKnownSurname(db, surname))
            throw Error(u"“%1”不是字典里的姓。%2"_s.arg(surname, QString::fromUtf16(BadSurnameMessage)));
        // The same conditions as the window's defaults: no inauspicious
        // character, each in the reading given names use.
        classics::ClassicsRequest request;
        request.surname = surname;
        request.exclusion[0] = true;
        for (const QChar c : elements)
            request.filters.wantedElements << QString(c);
        request.book = parser.value(bookOption);
        const classics::ClassicsNames found = classics::findClassicsNames(
            db, request, classics::Lexicon::load(parser.value(lexiconOption)));
        for (qsizetype i = 0; i < found.names.size() && i < top; ++i) {
            const classics::ClassicsName &n = found.names[i];
            QStringList pinyin{found.surname.py};
            for (const int id : {n.firstId, n.secondId})
                if (id)
                    pinyin << readingOf(db, id);
            out << found.surname.word << n.found.pick.given << '\t' << pinyin.join(u' ') << '\t' << scoreText(n.score) << '\t'
                << n.found.source.book << '\t' << n.found.source.title << '\t' << n.found.source.line << '\n';
        }
    } catch (const Error &e) {
        err << "orvasel-name classics: " << e.message() << '\n';
        return 1;
    }
    return 0;
}

} // namespace orv::cli
