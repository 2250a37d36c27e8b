// orvasel-name run as a parent would, on a small dictionary made here.
#include "DictionaryFixture.h"
#include "Generator.h"
#include "TableGenerator.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Outcome of one run of the command-line program; a default-built one (exit code -1, no output) is
// what run() gives back when the program does not finish in time.
struct Run
{
    // Stays -1 when the program is still running after the timeout or ends abnormally, so every
    // comparison of an exit code with 0, 1 or 2 fails in those cases.
    int exitCode = -1;
    QString out;
    QString err;
};

// Result rows of generate: name, pinyin, elements, strokes, score.
QList<QStringList> table(const QString &out)
{
    // SkipEmptyParts drops the empty piece left by the final newline; the first line must be
    // exactly this header or the whole result is empty, so callers that check isEmpty() also catch
    // a wrong header.
    QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty() || lines.takeFirst() != u"name\tpinyin\telements\tstrokes\tscore"_s)
        return {};
    QList<QStringList> rows;
    for (const QString &line : lines)
        rows << line.split(u'\t');
    return rows;
}

} // namespace

// Each test starts the real executable (ORVASEL_NAME_EXE, a path given by the build) as a separate
// process and reads its exit code, standard output and standard error, against one of two
// dictionary files made once for the whole run.
class TestCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Path of the first or second edition dictionary inside the temporary directory; both are
    // written by initTestCase before any test uses them.
    QString data(bool secondEdition) const
    {
        return m_dir.filePath(secondEdition ? u"second.db"_s : u"first.db"_s);
    }

    // Adds --data only when the caller has not given one, so tests can point at a copied file or a
    // missing one; waits up to 60 s, and on timeout returns an empty Run whose exit code -1 fails
    // the test.
    Run run(QStringList args, bool secondEdition = false) const
    {
        if (!args.contains(u"--data"_s))
            args << u"--data"_s << data(secondEdition);
        QProcess p;
        p.start(QStringLiteral(ORVASEL_NAME_EXE), args);
        if (!p.waitForFinished(60'000))
            return {};
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

private slots:
    // Both editions are built once and shared by every test, so a test that writes to a dictionary
    // works on a copy (see generationScoresAsAnalyse).
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        for (bool second : {false, true}) {
            // Create mode makes the file; the Database object closes it at the end of each loop
            // pass, before any child process opens it.
            orv::Database db(data(second), orv::Database::OpenMode::Create);
            fixture::makeDictionary(db, second);
        }
    }

    void analyseJson_data()
    {
        QTest::addColumn<bool>("secondEdition");
        QTest::addColumn<QStringList>("name");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("pinyin");
        // Grid numbers in the order heaven, person, earth, total, outer, matching the order of the
        // JSON keys compared in analyseJson.
        QTest::addColumn<QList<int>>("grids"); // 天 人 地 总 外
        QTest::newRow("刘德华") << false << QStringList{u"刘德华"_s} << u"刘"_s << u"liú dé huá"_s
                             << QList{16, 30, 29, 44, 15};
        QTest::newRow("刘德华, second edition") << true << QStringList{u"刘德华"_s} << u"刘"_s << u"liú dé huá"_s
                                             << QList{16, 30, 29, 44, 15};
        QTest::newRow("司马光: a compound surname") << false << QStringList{u"司马光"_s} << u"司马"_s << u"sī mǎ guāng"_s
                                                << QList{15, 16, 7, 21, 6};
        // Surname and given name are passed as two arguments here, and the expected reading of the
        // compound surname is yù chí.
        QTest::newRow("尉迟 光: the compound's reading") << true << QStringList{u"尉迟"_s, u"光"_s} << u"尉迟"_s
                                                     << u"yù chí guāng"_s << QList{27, 22, 7, 33, 12};
    }
    void analyseJson()
    {
        QFETCH(bool, secondEdition);
        QFETCH(QStringList, name);
        QFETCH(QString, surname);
        QFETCH(QString, pinyin);
        QFETCH(QList<int>, grids);
        // The name may be one or two arguments; --json is appended after them so the output can be
        // parsed as a single JSON object.
        const Run r = run(QStringList{u"analyse"_s} + name + QStringList{u"--json"_s}, secondEdition);
        QCOMPARE(r.exitCode, 0);
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(o[u"surname"_s].toString(), surname);
        QCOMPARE(o[u"pinyin"_s].toString(), pinyin);
        const QJsonObject g = o[u"grids"_s].toObject();
        QCOMPARE((QList{g[u"heaven"_s].toInt(), g[u"person"_s].toInt(), g[u"earth"_s].toInt(), g[u"total"_s].toInt(),
                        g[u"outer"_s].toInt()}),
                 grids);
        QCOMPARE(o[u"numbers"_s].toArray().size(), 5);
        QCOMPARE(o[u"score"_s].toObject()[u"parts"_s].toArray().size(), 9); // every part of the score
        // The default of -1 makes a missing or non-numeric score fail the 0 to 100 range check
        // below.
        const int score = o[u"score"_s].toObject()[u"value"_s].toInt(-1);
        QVERIFY(score >= 0 && score <= 100);
        QVERIFY(o[u"folkReckoning"_s].toString().contains(u"民俗参考"_s));
    }

    // The score generation writes into tName is the one orvasel-name gives
    // the same name (with the five grids weighed, the order of the given
    // name's characters counts too).
    void generationScoresAsAnalyse_data()
    {
        QTest::addColumn<bool>("grids");
        QTest::newRow("default parts") << false;
        QTest::newRow("five grids weighed") << true;
    }
    void generationScoresAsAnalyse()
    {
        QFETCH(bool, grids);
        // The second edition is copied because Generate writes into tName; the old copy is removed
        // first because QFile::copy does not overwrite an existing file.
        const QString file = m_dir.filePath(u"generated.db"_s);
        QFile::remove(file);
        QVERIFY(QFile::copy(data(true), file));
        {
            orv::Database db(file);
            orv::GenerationRequest r;
            r.mode = orv::GenerationMode::AnyCombination;
            r.surname = u"王"_s;
            // Limits generation to the readings analyse uses, so both paths score the same
            // pronunciation.
            r.nameReadingsOnly = true; // the readings analyse takes
            r.fiveGridsInScore = grids;
            orv::Generate(db, r);
        }
        orv::Database db(file);
        QSet<int> seen;
        // 子涵 and 涵子 are both checked so that a score ignoring the order of the given name's
        // characters is caught when the five grids are weighed.
        for (const QString &given : {u"德华"_s, u"子涵"_s, u"涵子"_s, u"明安"_s, u"静芳"_s, u"军建"_s, u"璇鞍"_s,
                                     u"统安"_s}) {
            orv::Statement st = db.prepare(u"SELECT score FROM tName WHERE Name=?"_s);
            st.bind(1, given);
            // A missing row or a NULL score means generation did not score this name; the name is
            // printed with the failure.
            QVERIFY2(st.step() && !st.value(0).isNull(), qPrintable(given));
            QStringList args = {u"analyse"_s, u"王"_s + given, u"--json"_s, u"--data"_s, file};
            if (grids)
                args << u"--grids"_s;
            const Run r = run(args);
            QCOMPARE(r.exitCode, 0);
            const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
            // tName keeps the score in tenths as an integer while analyse gives a decimal value,
            // so 87.5 from analyse must match 875 in the table; rounding absorbs floating-point
            // error.
            QCOMPARE(st.int64(0), qRound64(o[u"score"_s].toObject()[u"value"_s].toDouble(-1) * 10)); // tenths
            seen << int(st.int64(0));
        }
        // Guards against a score that is the same for every name, which would make the equality
        // checks above pass trivially.
        QVERIFY2(seen.size() > 2, "the names should not all score alike");
    }

    void analyseText()
    {
        const Run r = run({u"analyse"_s, u"刘德华"_s});
        QCOMPARE(r.exitCode, 0);
        // Each fragment must appear somewhere in the plain-text report; on failure the missing
        // fragment is printed together with the full output.
        for (const QString &part : {u"天格 16 吉"_s, u"总格 44 凶"_s, u"五格（民俗参考）"_s, u"三才（民俗参考）：土水水"_s,
                                    u"声调：平平平"_s, u"每个字都是二声"_s, u"评分："_s, u"寓意"_s})
            QVERIFY2(r.out.contains(part), qPrintable(part + u"\n"_s + r.out));
        QVERIFY(r.err.isEmpty());
    }

    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // In these rows a malformed or missing argument ends with exit code 2, while input that is
        // well formed but not in the dictionary (an unknown character or surname, a missing data
        // file) ends with 1.
        QTest::newRow("no command") << QStringList{} << 2 << u"用法"_s;
        QTest::newRow("unknown command") << QStringList{u"judge"_s} << 2 << u"没有命令“judge”"_s;
        QTest::newRow("character not in the dictionary") << QStringList{u"analyse"_s, u"刘德龘"_s} << 1
                                                         << u"字典里没有“龘”"_s;
        QTest::newRow("one character") << QStringList{u"analyse"_s, u"刘"_s} << 2 << u"不是一个姓名"_s;
        QTest::newRow("no name") << QStringList{u"analyse"_s} << 2 << u"要一个姓名"_s;
        QTest::newRow("tone x") << QStringList{u"generate"_s, u"--surname"_s, u"王"_s, u"--tones"_s, u"2,x"_s} << 2
                                << u"“x”不是声调"_s;
        QTest::newRow("one tone for two") << QStringList{u"generate"_s, u"--surname"_s, u"王"_s, u"--tones"_s, u"2"_s}
                                          << 2 << u"--tones 要给 2 个声调"_s;
        QTest::newRow("three characters") << QStringList{u"generate"_s, u"--surname"_s, u"王"_s, u"--given"_s, u"3"_s}
                                          << 2 << u"--given"_s;
        // Refused as the window refuses them: a surname the dictionary marks.
        QTest::newRow("unknown surname") << QStringList{u"generate"_s, u"--surname"_s, u"龘"_s} << 1
                                         << u"“龘”不是字典里的姓"_s;
        QTest::newRow("a character that is no surname") << QStringList{u"generate"_s, u"--surname"_s, u"德"_s} << 1
                                                        << u"“德”不是字典里的姓"_s;
        QTest::newRow("three characters as surname") << QStringList{u"generate"_s, u"--surname"_s, u"王德子"_s} << 1
                                                     << u"“王德子”不是字典里的姓"_s;
        QTest::newRow("no surname") << QStringList{u"generate"_s} << 2 << u"要给出姓"_s;
        QTest::newRow("fixed at 3") << QStringList{u"generate"_s, u"--surname"_s, u"王"_s, u"--fixed"_s, u"子@3"_s} << 2
                                    << u"--fixed"_s;
        QTest::newRow("fixed without @") << QStringList{u"generate"_s, u"--surname"_s, u"王"_s, u"--fixed"_s, u"子"_s}
                                         << 2 << u"--fixed"_s;
        QTest::newRow("fixed not in the dictionary")
            << QStringList{u"generate"_s, u"--surname"_s, u"王"_s, u"--fixed"_s, u"龘@1"_s} << 1 << u"字典里没有“龘”"_s;
        QTest::newRow("avoid not in the dictionary")
            << QStringList{u"generate"_s, u"--surname"_s, u"王"_s, u"--avoid"_s, u"军,龘"_s} << 1 << u"字典里没有“龘”"_s;
        QTest::newRow("bad element") << QStringList{u"generate"_s, u"--surname"_s, u"王"_s, u"--elements"_s, u"木,风"_s}
                                     << 2 << u"“风”不是五行"_s;
        QTest::newRow("bad sex") << QStringList{u"analyse"_s, u"刘德华"_s, u"--sex"_s, u"中"_s} << 2 << u"--sex"_s;
        QTest::newRow("bad order") << QStringList{u"generate"_s, u"--surname"_s, u"王"_s, u"--order"_s, u"best"_s} << 2
                                   << u"--order"_s;
        QTest::newRow("top 0") << QStringList{u"generate"_s, u"--surname"_s, u"王"_s, u"--top"_s, u"0"_s} << 2
                               << u"--top"_s;
        QTest::newRow("unknown option") << QStringList{u"generate"_s, u"--surname"_s, u"王"_s, u"--colour"_s} << 2
                                        << u"colour"_s;
        // An explicit --data stops run() from adding the fixture path, so the program must report
        // the absent file itself.
        QTest::newRow("missing data file") << QStringList{u"analyse"_s, u"刘德华"_s, u"--data"_s, u"/nonexistent/x.db"_s}
                                           << 1 << u"找不到字典文件"_s;
    }
    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const Run r = run(args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // A refused command must write nothing to standard output; the message goes to standard
        // error only.
        QVERIFY(r.out.isEmpty());
    }

    void help_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("text");
        QTest::newRow("top") << QStringList{u"--help"_s} << u"generate"_s;
        QTest::newRow("analyse") << QStringList{u"analyse"_s, u"--help"_s} << u"--json"_s;
        QTest::newRow("generate") << QStringList{u"generate"_s, u"--help"_s} << u"--fixed"_s;
        QTest::newRow("classics") << QStringList{u"classics"_s, u"--help"_s} << u"--book"_s;
        // Only the program name and the leading major version are checked, so any later version
        // number still passes.
        QTest::newRow("version") << QStringList{u"--version"_s} << u"orvasel-name 0."_s;
    }
    void help()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, text);
        const Run r = run(args);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains(text), qPrintable(r.out));
    }

    // --json gives the rows the table gives, as objects.
    void generateJson()
    {
        // The same query is run twice, as a table and as JSON, so the two output formats can be
        // compared row for row.
        const Run table = run({u"generate"_s, u"--surname"_s, u"王"_s, u"--top"_s, u"3"_s});
        const Run json = run({u"generate"_s, u"--surname"_s, u"王"_s, u"--top"_s, u"3"_s, u"--json"_s});
        QCOMPARE(json.exitCode, 0);
        const QJsonArray rows = QJsonDocument::fromJson(json.out.toUtf8()).array();
        QStringList fromJson;
        for (const QJsonValue &r : rows)
            fromJson << u"%1\t%2\t%3\t%4\t%5"_s.arg(r[u"name"_s].toString(), r[u"pinyin"_s].toString(),
                                                    r[u"elements"_s].toString())
                            .arg(r[u"strokes"_s].toInt())
                            .arg(r[u"score"_s].toDouble(), 0, 'f', 1);
        // mid(1) drops the table's header line before the comparison.
        QCOMPARE(fromJson, table.out.split(u'\n', Qt::SkipEmptyParts).mid(1));
        QCOMPARE(fromJson.size(), 3);
    }

    // Output that cannot be written (a full disk) fails the command.
    void failedWriteFails()
    {
        QProcess p;
        // Every write to /dev/full fails with a no-space error, so the program's attempt to print
        // the analysis cannot succeed.
        p.setStandardOutputFile(u"/dev/full"_s);
        p.start(QStringLiteral(ORVASEL_NAME_EXE), {u"analyse"_s, u"刘德华"_s, u"--data"_s, data(false)});
        QVERIFY(p.waitForFinished(60'000));
        // A failed write must give exit code 1 even though the analysis itself succeeded.
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(QString::fromUtf8(p.readAllStandardError()).contains(u"写不出"_s), "the failure is told");
    }

    void generate_data()
    {
        QTest::addColumn<bool>("secondEdition");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("rows");             // -1: any number
        QTest::addColumn<QString>("mustAppear");    // a character some name has, or ""
        QTest::addColumn<QString>("mustNotAppear"); // characters no given name has
        // A top large enough to hold the whole list, so the checks see every generated name.
        const QStringList all = {u"--top"_s, u"1000"_s};
        QTest::newRow("top 5") << false << QStringList{u"--top"_s, u"5"_s} << 5 << QString() << u"死璇鞍"_s;
        QTest::newRow("common only, no inauspicious") << false << all << -1 << u"涵"_s << u"死璇鞍"_s;
        QTest::newRow("second edition: common by frequency") << true << all << -1 << u"涵"_s << u"死璇鞍"_s;
        QTest::newRow("all characters") << false << all + QStringList{u"--all-chars"_s} << -1 << u"璇"_s << u"死"_s;
        QTest::newRow("avoid") << false << all + QStringList{u"--avoid"_s, u"军,建"_s} << -1 << u"安"_s << u"军建"_s;
        QTest::newRow("sex") << false << all + QStringList{u"--sex"_s, u"男"_s} << -1 << u"军"_s << u"静芳"_s;
        QTest::newRow("one character") << false << QStringList{u"--given"_s, u"1"_s, u"--top"_s, u"3"_s} << 3
                                       << QString() << u"死"_s;
        // With the default filters only the fixture's 23 common characters are paired, which gives
        // 23 × 23 = 529 two-character names.
        QTest::newRow("23 common characters, paired") << false << all << 23 * 23 << QString() << QString();
    }
    void generate()
    {
        QFETCH(bool, secondEdition);
        QFETCH(QStringList, args);
        QFETCH(int, rows);
        QFETCH(QString, mustAppear);
        QFETCH(QString, mustNotAppear);
        const Run r = run(QStringList{u"generate"_s, u"--surname"_s, u"王"_s} + args, secondEdition);
        QCOMPARE(r.exitCode, 0);
        const QList<QStringList> t = table(r.out);
        QVERIFY(!t.isEmpty());
        if (rows >= 0)
            QCOMPARE(t.size(), rows);
        QString given;
        // The surname 王 is one character, so character i of the name lines up with syllable i of
        // the pinyin column.
        QHash<QString, QString> readings; // one reading per character: the name reading
        int previous = 100;
        for (const QStringList &row : t) {
            QCOMPARE(row.size(), 5);
            QVERIFY(row[0].startsWith(u"王"_s));
            const QStringList syllables = row[1].split(u' ');
            for (int i = 1; i < row[0].size(); ++i) {
                const QString c = row[0].mid(i, 1);
                // The default is the current syllable, so the first sight of a character always
                // passes and each later sight must repeat the same reading.
                QCOMPARE(readings.value(c, syllables.value(i)), syllables.value(i));
                readings.insert(c, syllables.value(i));
            }
            // Collects the given-name characters of every row, so the appear and not-appear checks
            // run over the whole list.
            given += row[0].mid(1);
            const int score = row[4].toInt();
            QVERIFY(score <= previous); // best first
            previous = score;
        }
        if (!mustAppear.isEmpty())
            QVERIFY(given.contains(mustAppear));
        // Each character is checked on its own, so 死璇鞍 means that none of the three may occur in
        // any given name.
        for (QChar c : mustNotAppear)
            QVERIFY2(!given.contains(c), qPrintable(QString(c)));
    }

    void generateFilters()
    {
        // A compound surname, so the pinyin column has four syllables and the given name starts at
        // character index 2.
        const QStringList base = {u"generate"_s, u"--surname"_s, u"欧阳"_s, u"--top"_s, u"1000"_s};
        // Tones 2 then 1.
        Run r = run(base + QStringList{u"--tones"_s, u"2,1"_s});
        QCOMPARE(r.exitCode, 0);
        QList<QStringList> t = table(r.out);
        QVERIFY(t.size() > 4);
        for (const QStringList &row : t) {
            QVERIFY(row[0].startsWith(u"欧阳"_s));
            const QStringList syllables = row[1].split(u' ');
            QCOMPARE(syllables.size(), 4);
            QCOMPARE(syllables[0], u"ōu"_s);
            const auto hasMark = [](const QString &syllable, const QString &marks) {
                for (QChar m : marks)
                    if (syllable.contains(m))
                        return true;
                return false;
            };
            // Syllable 2 (the first given character) must carry a second-tone mark and syllable 3
            // a first-tone mark; ǘ and ǖ cover the ü finals.
            QVERIFY2(hasMark(syllables[2], u"áéíóúǘ"_s) && hasMark(syllables[3], u"āēīōūǖ"_s), qPrintable(row[1]));
        }
        // 辈分字 in second place, and only 水 characters elsewhere.
        r = run(base + QStringList{u"--fixed"_s, u"子@2"_s, u"--elements"_s, u"水"_s});
        QCOMPARE(r.exitCode, 0);
        t = table(r.out);
        QVERIFY(t.size() >= 3);
        for (const QStringList &row : t) {
            // mid(3) skips 欧阳 and the first given character, so 子 fixed at position 2 must be the
            // last character.
            QCOMPARE(row[0].mid(3), u"子"_s);
            // The elements column covers both given characters, so every name, 子 included, must be
            // 水 on both.
            QCOMPARE(row[2], u"水水"_s);
        }
        // Dictionary order instead of the score: 安 an first, 子 zi last.
        r = run(base + QStringList{u"--order"_s, u"pinyin"_s});
        t = table(r.out);
        QVERIFY(!t.isEmpty());
        // In pinyin order the list runs from 安 (an) doubled to 子 (zi) doubled.
        QCOMPARE(t.first()[0], u"欧阳安安"_s);
        QCOMPARE(t.last()[0], u"欧阳子子"_s);
        // Written as found, the list ends at the last asked for: the whole
        // list's beginning.
        const QList<QStringList> first3 = table(run(base + QStringList{u"--order"_s, u"pinyin"_s, u"--top"_s, u"3"_s}).out);
        // With --top 3 in pinyin order the output must equal the first three rows of the full
        // list.
        QCOMPARE(first3, t.mid(0, 3));
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
