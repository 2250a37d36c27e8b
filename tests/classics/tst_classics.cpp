// The lines of the classics: reading the package's layout into tPoem in
// simplified characters, searching them, taking given names from a line, and
// the classics subcommand, on a small corpus each test writes.
#include "ClassicsCommand.h"
#include "Corpus.h"
#include "Database.h"
#include "Error.h"
#include "FixtureCorpus.h"
#include "LineNames.h"
#include "PoemTable.h"
#include "PoetryBuilder.h"
#include "Schema.h"

#include "../common/QueryText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace orv::classics;
using orv::Database;

namespace {

QStringList column(Database &db, const QString &sql)
{
    // Returns the first column of each result row as text, so whole query results compare with
    // QCOMPARE.
    return firstColumnOf(db, sql);
}

QStringList linesOf(const QList<PoemRow> &rows)
{
    // Keeps only the line texts, in result order.
    QStringList lines;
    for (const PoemRow &r : rows)
        lines << r.line;
    return lines;
}

QStringList givenOf(const QList<NamePick> &picks)
{
    // Keeps only the given names, in pick order.
    QStringList names;
    for (const NamePick &p : picks)
        names << p.given;
    return names;
}

// Every clause the fixture corpus yields, in id order. 诗经 gives 6, 楚辞 5, 论语 3, 唐诗三百首 4 (already
// simplified) and 宋词 4. In 宋词, ci.song.2000 comes before ci.song.10000, the clause with □ is gone,
// and so is the bracketed note.
const QStringList fixtureLines{
    u"关关雎鸠"_s, u"在河之洲"_s, u"窈窕淑女"_s, u"君子好逑"_s, u"悠哉悠哉"_s, u"辗转反侧"_s,
    u"纷吾既有此内美兮"_s, u"又重之以修能"_s, u"彼尧"_s, u"舜之耿介兮"_s, u"既遵道而得路"_s,
    u"子曰"_s, u"学而时习之"_s, u"不亦说乎"_s,
    u"西陆蝉声唱"_s, u"南冠客思侵"_s, u"无人信高洁"_s, u"谁为表予心"_s,
    u"清风明月"_s, u"惟是有"_s, u"一波湘水"_s, u"淑女如云"_s};

} // namespace

// initTestCase builds m_db once from the fixture corpus, and the tests read it without changing
// it. Tests that need a database of their own write it into m_dir.
class TestClassics : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Creating the temporary folder can fail, and every path below depends on it.
        QVERIFY(m_dir.isValid());
        m_prefix = m_dir.filePath(u"cache"_s);
        // writeCorpus returns an empty string if any file could not be written.
        QVERIFY(!fixture::writeCorpus(m_prefix).isEmpty());
        m_db = m_dir.filePath(u"data.db"_s);
        // buildPoetry is handed the install prefix here. rebuildKeepsOtherTables shows that it
        // also takes the dist folder itself.
        orv::dict::buildPoetry(m_db, m_prefix);
    }

    void splitLines_data()
    {
        QTest::addColumn<QString>("paragraph");
        QTest::addColumn<QStringList>("lines");
        // Full-width marks end a clause, and the marks are dropped from the lines.
        QTest::newRow("clauses") << u"关关雎鸠，在河之洲。"_s << QStringList{u"关关雎鸠"_s, u"在河之洲"_s};
        QTest::newRow("every mark splits") << u"惟是有、一波湘水；天长！梦短？"_s
                                           << QStringList{u"惟是有"_s, u"一波湘水"_s, u"天长"_s, u"梦短"_s};
        // Quote and title marks are removed without splitting, so 《诗》云 joins up into 诗云.
        QTest::newRow("quotes and titles go, not split")
            << u"子曰：“学而时习之，不亦说乎？”《诗》云"_s
            << QStringList{u"子曰"_s, u"学而时习之"_s, u"不亦说乎"_s, u"诗云"_s};
        // Notes in ASCII, full-width or square brackets are removed together with their brackets.
        QTest::newRow("notes in brackets go") << u"西陆蝉声唱(一作吟)，南冠[注]客思侵（又）。"_s
                                              << QStringList{u"西陆蝉声唱"_s, u"南冠客思侵"_s};
        // A clause holding □ or U+FFFD is dropped whole, rather than kept with the gap closed.
        QTest::newRow("lost characters drop the clause") << u"□□清风，明月�，江水。"_s
                                                         << QStringList{u"江水"_s};
        QTest::newRow("one character is no line") << u"噫！吁嚱，危乎高哉"_s
                                                   << QStringList{u"吁嚱"_s, u"危乎高哉"_s};
        // Length is counted in characters: 𠀋山 is two characters and is kept, while 𠀋 alone is one
        // character in two UTF-16 units and is dropped.
        QTest::newRow("outside the BMP") << u"𠀋山，𠀋。"_s << QStringList{u"𠀋山"_s};
    }
    void splitLines()
    {
        QFETCH(QString, paragraph);
        QFETCH(QStringList, lines);
        QCOMPARE(orv::classics::splitLines(paragraph), lines);
    }

    // Every book in the fixed order, files of a book in number order, one row
    // per clause, traditional text turned simplified by OpenCC.
    void buildWritesSimplifiedLines()
    {
        Database db(m_db);
        QCOMPARE(column(db, u"SELECT line FROM tPoem ORDER BY id"_s), fixtureLines);
        // Grouping by book in order of each book's first id shows both the fixed book order and
        // each book's clause count.
        QCOMPARE(column(db, u"SELECT book || '/' || count(*) FROM tPoem GROUP BY book ORDER BY min(id)"_s),
                 (QStringList{u"诗经/6"_s, u"楚辞/5"_s, u"论语/3"_s, u"唐诗三百首/4"_s, u"宋词/4"_s}));
        // An empty author still gives "title/". 在狱咏蝉/骆宾王 shows that titles and authors are
        // simplified along with the lines. 前调 before 后调 shows that the 宋词 files are read in number
        // order.
        QCOMPARE(column(db, u"SELECT DISTINCT title || '/' || author FROM tPoem ORDER BY id"_s),
                 (QStringList{u"关雎/"_s, u"离骚/屈原"_s, u"学而篇/"_s, u"在狱咏蝉/骆宾王"_s, u"前调/前人"_s,
                              u"后调/后人"_s}));
    }

    // A rebuild replaces tPoem whole and keeps the other tables; a failed one
    // changes nothing.
    void rebuildKeepsOtherTables()
    {
        const QString path = m_dir.filePath(u"rebuild.db"_s);
        {
            Database db(path, Database::OpenMode::Create);
            orv::Schema::createMissingTables(db);
            db.exec(u"INSERT INTO TXing (word, xing) VALUES (?, ?)"_s, {u"李"_s, u"lǐ"_s});
        }
        orv::dict::buildPoetry(path, m_prefix);
        // Both the install prefix and the dist folder itself are accepted.
        orv::dict::buildPoetry(path, m_prefix + u"/node_modules/chinese-poetry/dist"_s);
        // A folder with no corpus throws orv::Error. The checks below show that it leaves tPoem
        // and TXing as they were.
        QVERIFY_THROWS_EXCEPTION(orv::Error, orv::dict::buildPoetry(path, m_dir.filePath(u"nowhere"_s)));
        Database db(path);
        QCOMPARE(column(db, u"SELECT line FROM tPoem ORDER BY id"_s), fixtureLines);
        QCOMPARE(column(db, u"SELECT word FROM TXing"_s), QStringList{u"李"_s});
        // The rebuilt table can still be searched.
        QCOMPARE(linesOf(searchLines(db, u"淑女"_s, 10)), (QStringList{u"窈窕淑女"_s, u"淑女如云"_s}));
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("lines");
        // Matching lines come back in id order. The limit keeps the first ones.
        QTest::newRow("one character, every book") << u"之"_s << 10
            << QStringList{u"在河之洲"_s, u"又重之以修能"_s, u"舜之耿介兮"_s, u"学而时习之"_s};
        QTest::newRow("one character, limited") << u"之"_s << 2 << QStringList{u"在河之洲"_s, u"又重之以修能"_s};
        QTest::newRow("two characters") << u"淑女"_s << 10 << QStringList{u"窈窕淑女"_s, u"淑女如云"_s};
        // The characters must stand together in the line, so 窈女 finds nothing in 窈窕淑女.
        QTest::newRow("two characters not together") << u"窈女"_s << 10 << QStringList{};
        QTest::newRow("three characters") << u"窕淑女"_s << 10 << QStringList{u"窈窕淑女"_s};
        QTest::newRow("a whole line") << u"西陆蝉声唱"_s << 10 << QStringList{u"西陆蝉声唱"_s};
        QTest::newRow("marks and blanks ignored") << u" 明月， "_s << 10 << QStringList{u"清风明月"_s};
        // Blanks and marks are stripped from the query text, and a quote inside it does not break
        // the search.
        QTest::newRow("quote in the text") << u"明\"月"_s << 10 << QStringList{u"清风明月"_s};
        // A query left empty once its marks are stripped returns no lines.
        QTest::newRow("nothing to find") << u"，。"_s << 10 << QStringList{};
        QTest::newRow("absent") << u"春江花月"_s << 10 << QStringList{};
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QStringList, lines);
        Database db(m_db);
        const QList<PoemRow> rows = searchLines(db, text, limit);
        QCOMPARE(linesOf(rows), lines);
        if (!rows.isEmpty()) {
            // The first row's id must lead back to the same book, title, author and line in tPoem.
            const PoemRow &r = rows.constFirst();
            QCOMPARE(column(db, u"SELECT book || title || author || line FROM tPoem WHERE id = %1"_s.arg(r.id)),
                     QStringList{r.book + r.title + r.author + r.line});
        }
    }

    // Lines that mourn, lament, curse or speak of death give no names.
    void lamentLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("lament");
        QTest::newRow("a curse on heaven") << u"不吊昊天"_s << true;
        QTest::newRow("a lament") << u"哀江南"_s << true;
        QTest::newRow("grief for white hair") << u"君不见高堂明镜悲白发"_s << true;
        QTest::newRow("heartbreak") << u"断肠人在天涯"_s << true;
        QTest::newRow("the underworld") << u"黄泉共为友"_s << true;
        QTest::newRow("a courtship") << u"窈窕淑女"_s << false;
        QTest::newRow("the moon") << u"海上生明月"_s << false;
        QTest::newRow("a bright face") << u"清扬婉兮"_s << false;
    }
    void lamentLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, lament);
        // isLamentLine decides on the line text alone.
        QCOMPARE(orv::classics::isLamentLine(line), lament);
    }

    void namesInLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("rejected");
        QTest::addColumn<QStringList>("lexicon");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("qualities");
        // 之 is a function word; pairs in line order, nearer pairs better.
        QTest::newRow("function word skipped") << u"在河之洲"_s << QString() << QStringList{}
            << QStringList{u"在河"_s, u"在洲"_s, u"河洲"_s, u"在"_s, u"河"_s, u"洲"_s}
            << QList<int>{50, 10, 60, 40, 40, 40};
        // The filter refuses 河, and every pair that holds 河 goes with it.
        QTest::newRow("filter rejects") << u"在河之洲"_s << u"河"_s << QStringList{}
            << QStringList{u"在洲"_s, u"在"_s, u"洲"_s} << QList<int>{10, 40, 40};
        // The same line with 河洲 in the word list raises that pair from 60 to 90. The reversed 洲河
        // does not match anything.
        QTest::newRow("lexicon word gains") << u"在河之洲"_s << QString() << QStringList{u"河洲"_s, u"洲河"_s}
            << QStringList{u"在河"_s, u"在洲"_s, u"河洲"_s, u"在"_s, u"河"_s, u"洲"_s}
            << QList<int>{50, 10, 90, 40, 40, 40};
        // 来 is weak: a pair with it ranks lower and is no word, even when the
        // word list holds it; 今天 is everyday speech and 云雨 unfit, never a name.
        QTest::newRow("weak character") << u"远来佳客"_s << QString() << QStringList{u"远来"_s, u"佳客"_s}
            << QStringList{u"远来"_s, u"佳客"_s} << QList<int>{50, 130};
        // A name takes whole words of the line: none of 今天 and 明月 apart.
        QTest::newRow("unfit words") << u"今天明月"_s << QString() << QStringList{u"今天"_s, u"明月"_s}
            << QStringList{u"明月"_s} << QList<int>{130};
        QTest::newRow("unfit in sense") << u"云雨"_s << QString() << QStringList{u"云雨"_s} << QStringList{}
                                        << QList<int>{};
        QTest::newRow("a word's part is no name") << u"十一月明"_s << QString() << QStringList{u"十一"_s, u"一月"_s}
            << QStringList{u"十一"_s, u"月明"_s, u"月"_s, u"明"_s} << QList<int>{130, 100, 40, 40};
        QTest::newRow("the longest word first") << u"十一月明"_s << QString() << QStringList{u"十一月"_s, u"一月"_s}
            << QStringList{u"明"_s} << QList<int>{40};
        QTest::newRow("no pair of one character") << u"悠哉悠哉"_s << QString() << QStringList{}
            << QStringList{u"悠"_s} << QList<int>{40};
        QTest::newRow("best occurrence kept once") << u"风清明月清风"_s << u"明月"_s << QStringList{}
            << QStringList{u"风清"_s, u"清风"_s, u"风"_s, u"清"_s} << QList<int>{100, 100, 40, 40};
        // 春 and 晨 are at positions 0 and 4, four apart, and still make a pair.
        QTest::newRow("at most four apart") << u"春夏秋冬晨昏"_s << u"夏秋冬昏"_s << QStringList{}
            << QStringList{u"春晨"_s, u"春"_s, u"晨"_s} << QList<int>{40, 40, 40};
        // 春 and 昏 are at positions 0 and 5, five apart, and make no pair.
        QTest::newRow("too far apart") << u"春夏秋冬晨昏"_s << u"夏秋冬晨"_s << QStringList{}
            << QStringList{u"春"_s, u"昏"_s} << QList<int>{40, 40};
        // 𠀋山 gets 60, the same as 河洲 across 之, so the distance is counted in characters, not
        // UTF-16 units.
        QTest::newRow("outside the BMP") << u"𠀋之山"_s << QString() << QStringList{}
            << QStringList{u"𠀋山"_s, u"𠀋"_s, u"山"_s} << QList<int>{60, 40, 40};
        // A line made only of function words gives no picks at all.
        QTest::newRow("only function words") << u"之乎者也"_s << QString() << QStringList{} << QStringList{}
                                             << QList<int>{};
    }
    void namesInLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, rejected);
        QFETCH(QStringList, lexicon);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, qualities);
        QSet<QString> two, longer;
        // The words go into the two sets Lexicon takes, split by QString::size.
        for (const QString &w : lexicon)
            (w.size() == 2 ? two : longer).insert(w);
        const Lexicon words(two, longer);
        // The filter returns true for characters that may be used. Here only the characters in
        // `rejected` are refused.
        const QList<NamePick> picks = orv::classics::namesInLine(
            line, [&](const QString &c) { return !rejected.contains(c); }, &words);
        QCOMPARE(givenOf(picks), names);
        QList<int> got;
        for (const NamePick &p : picks) {
            got << p.quality;
            // The positions are those the highlighting finds.
            QCOMPARE(orv::classics::namePositions(line, p.given), std::pair(p.first, p.second));
        }
        QCOMPARE(got, qualities);
    }

    // friso's format: the word, then "/" and its synonyms; only pairs are kept.
    void lexiconReadsPairs()
    {
        const QString path = m_dir.filePath(u"words.lex"_s);
        // The file holds a pair, a four-character word (dropped), a pair followed by a blank and a
        // note (kept), a single character (dropped), and a pair outside the BMP (kept). That makes
        // 3 entries.
        QVERIFY(fixture::writeFile(path, u"天下/null\n一一对应/null\n河洲 note\n淑\n𠀋山/null\n"_s));
        const Lexicon words = Lexicon::load(path);
        QCOMPARE(words.size(), 3);
        QVERIFY(words.contains(u"天下"_s));
        QVERIFY(words.contains(u"河洲"_s));
        QVERIFY(words.contains(u"𠀋山"_s));
        QVERIFY(!words.contains(u"一一对应"_s));
        // A missing lexicon file gives an empty lexicon rather than an error.
        QCOMPARE(Lexicon::load(m_dir.filePath(u"missing.lex"_s)).size(), 0);
    }

    void namePositions_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("given");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        // The positions are UTF-16 indexes of the given name's characters in the line, and −1
        // marks one that is not found.
        QTest::newRow("adjacent") << u"窈窕淑女"_s << u"淑女"_s << 2 << 3;
        QTest::newRow("nearest pair") << u"关关雎鸠"_s << u"关鸠"_s << 1 << 3;
        QTest::newRow("adjacent beats earlier") << u"风雨清风"_s << u"风雨"_s << 0 << 1;
        // 清风 stands together at 4 and 5, and that is taken over the earlier 清 at 1 paired with 风
        // at 5.
        QTest::newRow("later adjacent") << u"风清明月清风"_s << u"清风"_s << 4 << 5;
        // A one-character name has only a first position, so the second is −1.
        QTest::newRow("one character") << u"关关雎鸠"_s << u"雎"_s << 2 << -1;
        QTest::newRow("wrong order") << u"关关雎鸠"_s << u"鸠雎"_s << -1 << -1;
        QTest::newRow("too far") << u"春夏秋冬晨昏"_s << u"春昏"_s << -1 << -1;
        // 𠀋 takes two UTF-16 units, so 山 is at index 3.
        QTest::newRow("UTF-16 offsets") << u"𠀋之山"_s << u"山"_s << 3 << -1;
        // Only names of one or two characters get positions.
        QTest::newRow("three characters") << u"窈窕淑女"_s << u"窈窕淑"_s << -1 << -1;
    }
    void namePositions()
    {
        QFETCH(QString, line);
        QFETCH(QString, given);
        QFETCH(int, first);
        QFETCH(int, second);
        QCOMPARE(orv::classics::namePositions(line, given), std::pair(first, second));
    }

    // The earliest book wins over a better pick in a later one; within a book
    // the better pick, then the earlier line; every line counts.
    void collectorKeepsBestKnownSource()
    {
        const PoemRow song{50, u"宋词"_s, u"t"_s, u"a"_s, u"淑女如云"_s};
        const PoemRow shijing1{3, u"诗经"_s, u"关雎"_s, {}, u"淑之女"_s};
        const PoemRow shijing2{9, u"诗经"_s, u"关雎"_s, {}, u"窈窕淑女"_s};
        const PoemRow shijing3{12, u"诗经"_s, u"关雎"_s, {}, u"淑女好逑"_s};
        // The rows are given out of id order, with 宋词 first. The result must not depend on the
        // order rows arrive in.
        const QList<PoemRow> rows{song, shijing1, shijing3, shijing2};
        NameCollector c;
        for (const PoemRow &row : rows)
            c.add(row.id, row.book, orv::classics::namesInLine(row.line));
        const QList<SourcedName> names = c.names();
        const auto found = std::find_if(names.cbegin(), names.cend(),
                                        [](const SourcedName &n) { return n.pick.given == u"淑女"_s; });
        QVERIFY(found != names.cend());
        // The 诗经 source wins over the 宋词 row that came first. Within 诗经, the adjacent 淑女 at id 9
        // wins over 淑之女 at id 3, which is earlier but split, and over id 12, which is adjacent but
        // later.
        QCOMPARE(found->line, shijing2.id);
        // All four rows that yield 淑女 are counted, including the 宋词 row and the split one.
        QCOMPARE(found->lines, 4);
        QCOMPARE(found->pick.quality, Quality::Adjacent);
        QCOMPARE(std::pair(found->pick.first, found->pick.second), std::pair(2, 3));

        // Best first: quality, then lines.
        for (qsizetype i = 1; i < names.size(); ++i) {
            const SourcedName &a = names[i - 1];
            const SourcedName &b = names[i];
            QVERIFY(a.pick.quality > b.pick.quality || (a.pick.quality == b.pick.quality && a.lines >= b.lines));
        }
        QCOMPARE(names.constFirst().pick.given, u"淑女"_s);
        // names(2) keeps only the first two of the sorted names.
        QCOMPARE(c.names(2).size(), 2);
        QCOMPARE(c.names(2).constFirst().pick.given, u"淑女"_s);

        // The lines read in two parts (as two threads read them) and merged
        // give the same names, wherever the lines are cut.
        const auto text = [](const QList<SourcedName> &list) {
            QStringList out;
            for (const SourcedName &n : list)
                out << u"%1 %2 %3 %4"_s.arg(n.pick.given).arg(n.line).arg(n.lines).arg(n.pick.quality);
            return out;
        };
        // Every cut from 0 to rows.size() is tried, so both the empty first part and the empty
        // second part are covered. The merged result must match in source line, line count and
        // quality, not only in the names.
        for (qsizetype cut = 0; cut <= rows.size(); ++cut) {
            NameCollector first, second;
            for (qsizetype i = 0; i < rows.size(); ++i)
                (i < cut ? first : second).add(rows[i].id, rows[i].book, orv::classics::namesInLine(rows[i].line));
            second.merge(first);
            QCOMPARE(text(second.names()), text(names));
        }
    }

    void runClassics_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("lines");
        // The dictionary knows 窈 窕 淑 女 君 子 好 云 如 and 李; 好 is
        // inauspicious in this fixture, 女 and 云 are 水. Every character has
        // tone 1 here, so the score's tone flow puts single characters first;
        // every one is spelt "x", so a three-character name also hears its
        // surname again (−3).
        QTest::newRow("诗经") << QStringList{u"--surname"_s, u"李"_s, u"--book"_s, u"诗经"_s, u"--top"_s, u"3"_s, u"--given"_s, u"1"_s} << 0
            << QStringList{u"李淑\tlǐ shū\t93.0\t诗经\t关雎\t窈窕淑女"_s,
                           u"李子\tlǐ zǐ\t93.0\t诗经\t关雎\t君子好逑"_s,
                           u"李女\tlǐ nǚ\t23.0\t诗经\t关雎\t窈窕淑女"_s};
        // 淑 is in two lines, the 诗经 one shown.
        QTest::newRow("every book, earliest source") << QStringList{u"--surname"_s, u"李"_s, u"--top"_s, u"2"_s, u"--given"_s, u"1"_s} << 0
            << QStringList{u"李淑\tlǐ shū\t93.0\t诗经\t关雎\t窈窕淑女"_s,
                           u"李子\tlǐ zǐ\t93.0\t诗经\t关雎\t君子好逑"_s};
        // A name holds 水 in either character.
        QTest::newRow("elements") << QStringList{u"--surname"_s, u"李"_s, u"--elements"_s, u"水"_s} << 0
            << QStringList{u"李如云\tlǐ rú yún\t71.0\t宋词\t后调\t淑女如云"_s,
                           u"李淑云\tlǐ shū yún\t71.0\t宋词\t后调\t淑女如云"_s,
                           u"李女云\tlǐ nǚ yún\t44.0\t宋词\t后调\t淑女如云"_s,
                           u"李淑女\tlǐ shū nǚ\t36.0\t诗经\t关雎\t窈窕淑女"_s,
                           u"李女如\tlǐ nǚ rú\t36.0\t宋词\t后调\t淑女如云"_s,
                           u"李窕女\tlǐ tiǎo nǚ\t1.0\t诗经\t关雎\t窈窕淑女"_s,
                           u"李窈女\tlǐ yǎo nǚ\t1.0\t诗经\t关雎\t窈窕淑女"_s};
        // A compound surname's pinyin is written without the blank stored in tCompoundSurname:
        // ōuyáng.
        QTest::newRow("compound surname") << QStringList{u"--surname"_s, u"欧阳"_s, u"--book"_s, u"宋词"_s, u"--top"_s, u"1"_s, u"--given"_s, u"1"_s} << 0
            << QStringList{u"欧阳云\tōuyáng yún\t84.0\t宋词\t后调\t淑女如云"_s};
        // 全部 picks every book, so the earliest source, 诗经, is shown.
        QTest::newRow("every book by name") << QStringList{u"--surname"_s, u"李"_s, u"--book"_s, u"全部"_s, u"--top"_s, u"1"_s, u"--given"_s, u"1"_s}
                                            << 0 << QStringList{u"李淑\tlǐ shū\t93.0\t诗经\t关雎\t窈窕淑女"_s};
        // Bad arguments exit with 2: an unknown book, a missing --surname, a --top that is not a
        // number, or an element that is not one of the five.
        QTest::newRow("unknown book") << QStringList{u"--surname"_s, u"李"_s, u"--book"_s, u"唐诗"_s} << 2 << QStringList{};
        QTest::newRow("no surname") << QStringList{u"--top"_s, u"3"_s} << 2 << QStringList{};
        QTest::newRow("bad top") << QStringList{u"--surname"_s, u"李"_s, u"--top"_s, u"x"_s} << 2 << QStringList{};
        QTest::newRow("bad element") << QStringList{u"--surname"_s, u"李"_s, u"--elements"_s, u"风"_s} << 2 << QStringList{};
        // A well-formed surname the dictionary lacks exits with 1.
        QTest::newRow("unknown surname") << QStringList{u"--surname"_s, u"鼋"_s} << 1 << QStringList{};
    }
    void runClassics()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QStringList, lines);
        // The shared classics database is built on first use and then reused.
        const QString path = classicsDatabase();
        QVERIFY(!path.isEmpty());
        QString output;
        QString errors;
        QTextStream out(&output);
        QTextStream err(&errors);
        // --data and --lexicon are added after each row's own arguments. The lexicon path names no
        // file, so the word list is empty.
        const int result = orv::cli::runClassics(
            args + QStringList{u"--data"_s, path, u"--lexicon"_s, m_dir.filePath(u"none"_s)}, out, err);
        out.flush();
        err.flush();
        QVERIFY2(result == code, qPrintable(errors));
        QCOMPARE(output.split(u'\n', Qt::SkipEmptyParts), lines);
        // Errors are written exactly when the exit code is not 0.
        QCOMPARE(errors.isEmpty(), code == 0);
    }

    void runClassicsWithoutPoems()
    {
        const QString path = m_dir.filePath(u"nopoems.db"_s);
        {
            Database db(path, Database::OpenMode::Create);
            orv::Schema::createMissingTables(db);
            db.exec(u"INSERT INTO tWord(Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing,remark) "
                    "VALUES('李','lǐ',3,'li',7,'1','','0','木','')"_s);
        }
        QString output;
        QString errors;
        QTextStream out(&output);
        QTextStream err(&errors);
        QCOMPARE(orv::cli::runClassics({u"--surname"_s, u"李"_s, u"--data"_s, path}, out, err), 1);
        err.flush();
        // The error points the user to --poetry.
        QVERIFY2(errors.contains(u"--poetry"_s), qPrintable(errors));
        // A database file that does not exist also exits with 1.
        QCOMPARE(orv::cli::runClassics({u"--surname"_s, u"李"_s, u"--data"_s, m_dir.filePath(u"missing.db"_s)}, out, err), 1);
    }

    // --json gives the names the table gives, each with its source.
    void runClassicsJson()
    {
        const QStringList args{u"--surname"_s, u"李"_s, u"--book"_s, u"诗经"_s, u"--top"_s, u"3"_s, u"--data"_s,
                               classicsDatabase(), u"--lexicon"_s, m_dir.filePath(u"none"_s)};
        QString table, json, errors;
        QTextStream tableOut(&table), jsonOut(&json), err(&errors);
        QCOMPARE(orv::cli::runClassics(args, tableOut, err), 0);
        QCOMPARE(orv::cli::runClassics(args + QStringList{u"--json"_s}, jsonOut, err), 0);
        tableOut.flush();
        jsonOut.flush();
        QStringList fromJson;
        // The JSON fields are joined in the table's column order, and the score is formatted with
        // one decimal as in the table, so the two outputs compare line by line.
        for (const QJsonValue &r : QJsonDocument::fromJson(json.toUtf8()).array())
            fromJson << QStringList{r[u"name"_s].toString(), r[u"pinyin"_s].toString(),
                                    QString::number(r[u"score"_s].toDouble(), 'f', 1), r[u"book"_s].toString(),
                                    r[u"title"_s].toString(), r[u"line"_s].toString()}
                            .join(u'\t');
        QCOMPARE(fromJson, table.split(u'\n', Qt::SkipEmptyParts));
        // Without this check, two empty outputs would also compare equal.
        QVERIFY(!fromJson.isEmpty());
    }

    // --help prints the options, the books among them, like the other commands.
    void classicsHelp()
    {
        QString output;
        QString errors;
        QTextStream out(&output);
        QTextStream err(&errors);
        // --help exits with 0 and writes nothing to the error stream.
        QCOMPARE(orv::cli::runClassics({u"--help"_s}, out, err), 0);
        out.flush();
        QVERIFY2(output.contains(u"--book"_s) && output.contains(u"唐诗三百首"_s), qPrintable(output));
        QVERIFY(errors.isEmpty());
    }

private:
    // The fixture corpus with a small dictionary: each character's first row
    // is the one shown.
    QString classicsDatabase()
    {
        // The file stays in m_dir, so runClassics, whose rows each call this, and runClassicsJson
        // all share one build.
        const QString path = m_dir.filePath(u"classics.db"_s);
        if (QFileInfo::exists(path))
            return path;
        {
            Database db(path, Database::OpenMode::Create);
            orv::Schema::createMissingTables(db);
            // Each row is character, pinyin, element, inauspicious flag. 女 has two rows, and the
            // first, nǚ, is the one the output shows.
            const QList<QStringList> words{
                {u"李"_s, u"lǐ"_s, u"木"_s, u"0"_s}, {u"欧"_s, u"ōu"_s, u"土"_s, u"0"_s},
                {u"阳"_s, u"yáng"_s, u"土"_s, u"0"_s}, {u"窈"_s, u"yǎo"_s, u"土"_s, u"0"_s},
                {u"窕"_s, u"tiǎo"_s, u"火"_s, u"0"_s}, {u"淑"_s, u"shū"_s, u"金"_s, u"0"_s},
                {u"女"_s, u"nǚ"_s, u"水"_s, u"0"_s}, {u"女"_s, u"rǔ"_s, u"金"_s, u"0"_s},
                {u"君"_s, u"jūn"_s, u"木"_s, u"0"_s}, {u"子"_s, u"zǐ"_s, u"金"_s, u"0"_s},
                {u"好"_s, u"hǎo"_s, u"水"_s, u"1"_s}, {u"如"_s, u"rú"_s, u"金"_s, u"0"_s},
                {u"云"_s, u"yún"_s, u"水"_s, u"0"_s}};
            // Every character gets tone 1, PY1 'x' and 3 strokes. fnORln is '1' only for 李, 欧 and
            // 阳.
            for (const QStringList &w : words)
                db.exec(u"INSERT INTO tWord (Word, PY, YD, PY1, wuxing, xiong, strokes, fnORln) VALUES (?, ?, 1, 'x', ?, ?, 3, ?)"_s,
                        {w[0], w[1], w[2], w[3], u"李欧阳"_s.contains(w[0]) ? u"1"_s : u"0"_s});
            db.exec(u"INSERT INTO tCompoundSurname (Word, PY) VALUES ('欧阳', 'ōu yáng')"_s);
        }
        // The lines are added after the connection above has closed.
        orv::dict::buildPoetry(path, m_prefix);
        return path;
    }

    // Every file the tests write goes in here, and QTemporaryDir removes it when the test object
    // is destroyed.
    QTemporaryDir m_dir;
    // The install prefix under which writeCorpus placed node_modules/chinese-poetry/dist.
    QString m_prefix;
    // The database built from the fixture corpus in initTestCase, read by the build, search and
    // rebuild tests.
    QString m_db;
};

QTEST_GUILESS_MAIN(TestClassics)
#include "tst_classics.moc"
