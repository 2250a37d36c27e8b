/*
 * Runs the classics sub-command: it declares its own options plus the shared ones, then checks the
 * surname, count, name length and book. It opens the data file and asks
 * classics::findClassicsNames for given names drawn from poem lines. The first top results are
 * printed in the order returned, each with pinyin looked up per character in tWord and its source
 * from classics::poemRow. Every failure is thrown as UsageError or Error, and guarded turns it
 * into a message and an exit code.
 */
#include "ClassicsCommand.h"

#include "CliSupport.h"
#include "Corpus.h"
#include "ClassicsGeneration.h"
#include "Database.h"
#include "LineNames.h"
#include "PoemTable.h"
#include "Surname.h"
#include "Text.h"

#include "Score.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace orv::cli {

namespace {

// Reads the PY column of the tWord row with this ID. An unknown ID gives an empty string, which
// then shows as an empty reading in the pinyin.
QString readingOf(Database &db, int id)
{
    Statement s = db.prepare(u"SELECT PY FROM tWord WHERE ID = ?"_s);
    s.bind(1, id);
    return s.step() ? s.text(0) : QString();
}

} // namespace

int runClassics(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // Everything runs inside guarded, so a UsageError thrown below exits 2 with a hint to use
    // --help, and an Error exits 1.
    return guarded(u"classics"_s, err, [&] {
        QCommandLineParser parser;
        parser.setApplicationDescription(
            u"从诗经、楚辞、论语、唐诗三百首、宋词里找名字，按评分从高到低输出：姓名、拼音、评分、书、篇名、原句。"_s);
        parser.addOptions({
            {u"surname"_s, u"姓（一到两个字）"_s, u"姓"_s},
            {u"book"_s, u"只从这部书里找：%1，或 全部（默认）"_s.arg(classics::bookOrder().join(u' ')), u"书名"_s},
            {u"given"_s, u"名字的字数：1 或 2（默认 2）"_s, u"N"_s},
            {u"top"_s, u"列出多少个（默认 20）"_s, u"N"_s},
            {u"lexicon"_s, u"判断两字是否成词的词表（默认 friso 的词表）"_s, u"FILE"_s},
            {u"json"_s, u"以 JSON 输出（一个数组，每个名字一个对象）"_s},
        });
        addCommonOptions(parser);
        // With --help the help text is printed and the command ends with exit 0 before any value
        // is checked.
        if (!parse(parser, args, out))
            return int(OkExit);
        const QString surname = parser.value(u"surname"_s).trimmed();
        if (surname.isEmpty())
            throw UsageError(u"要用 --surname 给出姓"_s);
        int top = 20;
        if (parser.isSet(u"top"_s)) {
            bool ok = false;
            // toInt fails on non-numbers, so both "--top abc" and "--top 0" are usage errors; the
            // message quotes the value as given, untrimmed.
            top = parser.value(u"top"_s).trimmed().toInt(&ok);
            if (!ok || top < 1)
                throw UsageError(u"--top 要一个正整数，不是“%1”"_s.arg(parser.value(u"top"_s)));
        }
        // Only the strings "1" and "2" pass, so "02" or "2.0" are refused even though they would
        // convert to 2.
        const QString given = parser.isSet(u"given"_s) ? parser.value(u"given"_s).trimmed() : u"2"_s;
        if (given != u"1"_s && given != u"2"_s)
            throw UsageError(u"--given 只能是 1 或 2，不是“%1”"_s.arg(given));
        QString book = parser.value(u"book"_s).trimmed();
        // "全部" means every book, the same as leaving --book out: an empty book.
        if (book == u"全部"_s)
            book.clear();
        if (!book.isEmpty() && !classics::bookOrder().contains(book))
            throw UsageError(u"没有“%1”这部书；可选：%2，或 全部"_s.arg(book, classics::bookOrder().join(u' ')));
        // The --sex and --elements values are checked here, before the data file is opened, so a
        // bad option fails without touching the database.
        const ScoreOptions options = scoreOptions(parser);

        Database db;
        openData(db, parser);
        // A file without the poem table is a data fault (exit 1), checked before the surname
        // because the surname check also reads the database.
        if (!classics::hasPoemTable(db))
            throw Error(u"%1 里没有诗词的句子；用 orvasel-dict --poetry 重新生成它"_s.arg(db.path()));
        if (!IsKnownSurname(db, surname))
            throw Error(u"“%1”不是字典里的姓。%2"_s.arg(surname, QString::fromUtf16(BadSurnameMessage)));
        // The same conditions as the window's defaults: no inauspicious
        // character, each in the reading given names use.
        classics::ClassicsRequest request;
        request.surname = surname;
        request.exclusion[0] = true;
        // The request's filters hold elements as text, so each parsed Element is turned back into
        // its name.
        for (const Element e : options.wantedElements)
            request.filters.wantedElements << elementText(e);
        request.filters.sex = options.wantedSex;
        // The five grids count toward the score only when --grids is given.
        request.fiveGridsInScore = options.isEnabled(ScorePart::FiveGrids);
        request.book = book;
        // given has already been checked to be "1" or "2", so this is always 1 or 2.
        request.characters = given.toInt();
        // Without --lexicon, the default lexicon path is used.
        const QString lexicon = parser.isSet(u"lexicon"_s) ? parser.value(u"lexicon"_s) : classics::Lexicon::defaultPath();
        const classics::ClassicsNames found = classics::findClassicsNames(db, request, classics::Lexicon::load(lexicon));
        const bool json = parser.isSet(u"json"_s);
        QJsonArray rows;
        // Names are printed in the order findClassicsNames returns them, stopping after top, or
        // sooner when fewer were found.
        for (size_t i = 0; i < found.names.size() && qsizetype(i) < top; ++i) {
            const classics::ClassicsName &n = found.names[i];
            // The pinyin starts with the surname's reading and adds one reading per given
            // character; a zero ID is skipped.
            QStringList pinyin{found.surname.py};
            for (const int id : {n.firstId, n.secondId})
                if (id)
                    pinyin << readingOf(db, id);
            // When poemRow finds no row, a default PoemRow is used, so the book, title and line
            // fields come out empty.
            const classics::PoemRow source = classics::poemRow(db, n.found.line).value_or(classics::PoemRow());
            if (json)
                rows.append(QJsonObject{{u"name"_s, found.surname.word + n.found.pick.given},
                                        {u"pinyin"_s, pinyin.join(u' ')},
                                        {u"score"_s, n.score / 10.0},
                                        {u"book"_s, source.book},
                                        {u"title"_s, source.title},
                                        {u"author"_s, source.author},
                                        {u"line"_s, source.line}});
            else
                out << found.surname.word << n.found.pick.given << '\t' << pinyin.join(u' ') << '\t'
                    << scoreText(n.score) << '\t' << source.book << '\t' << source.title << '\t' << source.line << '\n';
        }
        // The JSON array is written once, after the loop, so when nothing is found the output is
        // still a valid empty array.
        if (json)
            out << QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Indented));
        return int(OkExit);
    });
}

} // namespace orv::cli
