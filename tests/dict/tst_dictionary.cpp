// The dictionary built by orvasel-dict from the installed Unihan files and the
// curated lists: known characters, whole-table rules, and rebuilds that keep a
// parent's own tables.
#include "Database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using orv::Database;

namespace {

// Result of one run of the dictionary builder. exitCode stays -1 when the run timed out or
// crashed.
struct Run
{
    int exitCode = -1;
    // The builder's standard error, printed as the failure message and searched for the expected
    // text.
    QString errors;
};

// Runs the executable named by ORVASEL_DICT_EXE and waits up to 120000 ms, which is two minutes. A
// timeout returns the default Run, with exitCode -1 and no errors text, and a crash also gives -1.
// Callers therefore only test for 0 (success) or 1 (a list fault).
Run runBuilder(const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral(ORVASEL_DICT_EXE), arguments);
    if (!p.waitForFinished(120000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError())};
}

// Returns the first column of the query's first row as an integer, or -1 when there is no row.
// heldOutNamingStrokes relies on the -1 to count a character missing from the dictionary as a
// disagreement.
qint64 count(Database &db, const QString &sql)
{
    orv::Statement s = db.prepare(sql);
    return s.step() ? s.int64(0) : -1;
}

// Every value of every row of tWord, in row order.
QByteArray wordTableDigest(Database &db)
{
    // SHA-256 over every column's text, each followed by a tab, so values cannot run together:
    // ("ab","c") and ("a","bc") hash differently. Rows are taken in ID order, so the digest also
    // requires a rebuild to give each row the same ID.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    orv::Statement s = db.prepare(u"SELECT * FROM tWord ORDER BY ID"_s);
    while (s.step())
        for (int c = 0; c < s.columnCount(); ++c)
            hash.addData(s.text(c).toUtf8().append('\t'));
    return hash.result();
}

} // namespace

class TestDictionary : public QObject
{
    Q_OBJECT
private slots:
    // Builds the dictionary once for the whole class, into m_path. Most tests query it through
    // m_db; later tests copy the file or compare their own builds with its digest.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(u"data.db"_s);
        const Run run = runBuilder({u"--output"_s, m_path, u"--quiet"_s});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        // The file is opened only after the builder has exited successfully, so m_db never sees a
        // half-written dictionary.
        m_db.open(m_path);
    }

    void knownCharacters_data()
    {
        // Each row gives a character and one of its readings, then the expected tone, toneless
        // ASCII reading, simplified and naming stroke counts, element, surname flag, sex (男, 女 or
        // empty) and inauspicious mark.
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("py");
        QTest::addColumn<int>("yd");
        QTest::addColumn<QString>("py1");
        QTest::addColumn<int>("strokes");
        QTest::addColumn<int>("kxStrokes");
        QTest::addColumn<QString>("wuxing");
        QTest::addColumn<QString>("fnORln");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("xiong");
        // Naming strokes count the traditional form with its radical in full
        // (弓 3 + 8, 刀 2 + 13, 阜 8 + 8, 水 4 + 7, 艸 6 + 4, 邑 7 + 12).
        QTest::newRow("张") << u"张"_s << u"zhāng"_s << 1 << u"zhang"_s << 7 << 11 << u"火"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("刘") << u"刘"_s << u"liú"_s << 2 << u"liu"_s << 6 << 15 << u"金"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("陈") << u"陈"_s << u"chén"_s << 2 << u"chen"_s << 7 << 16 << u"火"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("海") << u"海"_s << u"hǎi"_s << 3 << u"hai"_s << 10 << 11 << u"水"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("花") << u"花"_s << u"huā"_s << 1 << u"hua"_s << 7 << 10 << u"木"_s << u"1"_s << u"女"_s << u"0"_s;
        QTest::newRow("郑") << u"郑"_s << u"zhèng"_s << 4 << u"zheng"_s << 8 << 19 << u"火"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("江") << u"江"_s << u"jiāng"_s << 1 << u"jiang"_s << 6 << 7 << u"水"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("李") << u"李"_s << u"lǐ"_s << 3 << u"li"_s << 7 << 7 << u"木"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("明") << u"明"_s << u"míng"_s << 2 << u"ming"_s << 8 << 8 << u"水"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("王 as 玉, alone") << u"王"_s << u"wáng"_s << 2 << u"wang"_s << 4 << 4 << u"土"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("玲 王 as 玉 5") << u"玲"_s << u"líng"_s << 2 << u"ling"_s << 9 << 10 << u"火"_s << u"0"_s << u"女"_s << u"0"_s;
        // 九 and 十 take their value (9, 10) as their naming count. Counting digits by value is why
        // wholeTable exempts 一 to 十 from the rule that the naming count is never below the
        // simplified one.
        QTest::newRow("九 by value") << u"九"_s << u"jiǔ"_s << 3 << u"jiu"_s << 2 << 9 << u"木"_s << u"0"_s << u""_s << u"0"_s;
        QTest::newRow("十 by value") << u"十"_s << u"shí"_s << 2 << u"shi"_s << 2 << 10 << u"金"_s << u"0"_s << u""_s << u"0"_s;
        QTest::newRow("林") << u"林"_s << u"lín"_s << 2 << u"lin"_s << 8 << 8 << u"木"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("鑫") << u"鑫"_s << u"xīn"_s << 1 << u"xin"_s << 24 << 24 << u"金"_s << u"0"_s << u"男"_s << u"0"_s;
        QTest::newRow("刚 刂 metal") << u"刚"_s << u"gāng"_s << 1 << u"gang"_s << 6 << 10 << u"金"_s << u"0"_s << u"男"_s << u"0"_s;
        QTest::newRow("婷 by initial") << u"婷"_s << u"tíng"_s << 2 << u"ting"_s << 12 << 12 << u"火"_s << u"0"_s << u"女"_s << u"0"_s;
        QTest::newRow("欧 no initial") << u"欧"_s << u"ōu"_s << 1 << u"ou"_s << 8 << 15 << u"土"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("阳 of 欧阳") << u"阳"_s << u"yáng"_s << 2 << u"yang"_s << 6 << 17 << u"土"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("绿 ü as v") << u"绿"_s << u"lǜ"_s << 4 << u"lv"_s << 11 << 14 << u"火"_s << u"0"_s << u""_s << u"0"_s;
        QTest::newRow("死") << u"死"_s << u"sǐ"_s << 3 << u"si"_s << 6 << 6 << u"金"_s << u"0"_s << u""_s << u"1"_s;
        // A neutral tone is stored as YD 0, with PY carrying no tone mark, so PY and PY1 are both
        // "ma".
        QTest::newRow("吗 neutral tone") << u"吗"_s << u"ma"_s << 0 << u"ma"_s << 6 << 13 << u"水"_s << u"0"_s << u""_s << u"0"_s;
        // Polyphonic characters are surnames in one reading only.
        QTest::newRow("单 shàn") << u"单"_s << u"shàn"_s << 4 << u"shan"_s << 8 << 12 << u"金"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("单 dān") << u"单"_s << u"dān"_s << 1 << u"dan"_s << 8 << 12 << u"火"_s << u"0"_s << u""_s << u"0"_s;
        QTest::newRow("曾 zēng") << u"曾"_s << u"zēng"_s << 1 << u"zeng"_s << 12 << 12 << u"金"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("曾 céng") << u"曾"_s << u"céng"_s << 2 << u"ceng"_s << 12 << 12 << u"金"_s << u"0"_s << u""_s << u"0"_s;
        QTest::newRow("仇 qiú, a surname, unmarked") << u"仇"_s << u"qiú"_s << 2 << u"qiu"_s << 4 << 4 << u"木"_s << u"1"_s << u""_s << u"0"_s;
        // Only the non-surname reading carries the inauspicious mark; wholeTable forbids xiong '1'
        // on any row whose fnORln is '1'.
        QTest::newRow("仇 chóu marked") << u"仇"_s << u"chóu"_s << 2 << u"chou"_s << 4 << 4 << u"金"_s << u"0"_s << u""_s << u"1"_s;
        QTest::newRow("区 ōu") << u"区"_s << u"ōu"_s << 1 << u"ou"_s << 4 << 11 << u"土"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("区 qū") << u"区"_s << u"qū"_s << 1 << u"qu"_s << 4 << 11 << u"木"_s << u"0"_s << u""_s << u"0"_s;
        QTest::newRow("解 xiè") << u"解"_s << u"xiè"_s << 4 << u"xie"_s << 13 << 13 << u"木"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("解 jiě") << u"解"_s << u"jiě"_s << 3 << u"jie"_s << 13 << 13 << u"木"_s << u"0"_s << u""_s << u"0"_s;
        QTest::newRow("朴 piáo") << u"朴"_s << u"piáo"_s << 2 << u"piao"_s << 6 << 6 << u"木"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("查 zhā") << u"查"_s << u"zhā"_s << 1 << u"zha"_s << 9 << 9 << u"木"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("查 chá") << u"查"_s << u"chá"_s << 2 << u"cha"_s << 9 << 9 << u"木"_s << u"0"_s << u""_s << u"0"_s;
        QTest::newRow("盖 gě") << u"盖"_s << u"gě"_s << 3 << u"ge"_s << 11 << 16 << u"木"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("盖 gài") << u"盖"_s << u"gài"_s << 4 << u"gai"_s << 11 << 16 << u"木"_s << u"0"_s << u""_s << u"0"_s;
        QTest::newRow("华 huà") << u"华"_s << u"huà"_s << 4 << u"hua"_s << 6 << 14 << u"水"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("华 huá") << u"华"_s << u"huá"_s << 2 << u"hua"_s << 6 << 14 << u"水"_s << u"0"_s << u""_s << u"0"_s;
    }
    // Character and reading together identify one row (wholeTable checks they are unique), so the
    // query must return exactly one row.
    void knownCharacters()
    {
        QFETCH(QString, word);
        QFETCH(QString, py);
        orv::Statement s = m_db.prepare(
            u"SELECT YD, PY1, strokes, kxStrokes, wuxing, fnORln, sex, xiong FROM tWord WHERE Word=? AND PY=?"_s);
        s.bindAll({word, py});
        QVERIFY2(s.step(), "no such row");
        QTEST(int(s.int64(0)), "yd");
        QTEST(s.text(1), "py1");
        QTEST(int(s.int64(2)), "strokes");
        QTEST(int(s.int64(3)), "kxStrokes");
        QTEST(s.text(4), "wuxing");
        QTEST(s.text(5), "fnORln");
        // NULL is ruled out for sex on its own before the text is compared with the expected
        // value, which is often empty.
        QVERIFY(!s.isNull(6));
        QTEST(s.text(6), "sex");
        QTEST(s.text(7), "xiong");
        QVERIFY(!s.step());
    }

    // A lookup that takes a character's first row gets its surname reading.
    void surnameReadingLeads_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("py");
        QTest::newRow("单") << u"单"_s << u"shàn"_s;
        QTest::newRow("曾") << u"曾"_s << u"zēng"_s;
        QTest::newRow("仇") << u"仇"_s << u"qiú"_s;
        QTest::newRow("华") << u"华"_s << u"huà"_s;
        QTest::newRow("解") << u"解"_s << u"xiè"_s;
    }
    void surnameReadingLeads()
    {
        QFETCH(QString, word);
        // No ORDER BY: whichever row SQLite returns first is compared, and the test needs that row
        // to be the surname reading.
        orv::Statement s = m_db.prepare(u"SELECT PY FROM tWord WHERE Word LIKE ?"_s);
        s.bind(1, u"%"_s + word + u"%"_s);
        QVERIFY(s.step());
        QTEST(s.text(0), "py");
    }

    // Each row is a query that counts the rows of tWord (or tCompoundSurname) breaking one rule;
    // wholeTable expects 0 from every query.
    void wholeTable_data()
    {
        QTest::addColumn<QString>("violations");
        QTest::newRow("element one of five") << u"SELECT count(*) FROM tWord WHERE wuxing IS NULL OR wuxing NOT IN ('金','木','水','火','土')"_s;
        QTest::newRow("tone 0-4") << u"SELECT count(*) FROM tWord WHERE YD IS NULL OR YD NOT BETWEEN 0 AND 4"_s;
        // PY1 must start with a letter a to z, hold nothing else and be at most 8 long. For
        // example "lv" passes, while "lü" or "zhuang1" fails.
        QTest::newRow("PY1 1-8 ASCII letters") << u"SELECT count(*) FROM tWord WHERE PY1 IS NULL OR NOT PY1 GLOB '[a-z]*' OR PY1 GLOB '*[^a-z]*' OR length(PY1) > 8"_s;
        QTest::newRow("character and reading unique") << u"SELECT count(*) FROM (SELECT 1 FROM tWord GROUP BY Word, PY HAVING count(*) > 1)"_s;
        QTest::newRow("one character") << u"SELECT count(*) FROM tWord WHERE Word IS NULL OR length(Word) <> 1"_s;
        QTest::newRow("surname flag 0/1") << u"SELECT count(*) FROM tWord WHERE fnORln IS NULL OR fnORln NOT IN ('0','1')"_s;
        QTest::newRow("inauspicious 0/1") << u"SELECT count(*) FROM tWord WHERE xiong IS NULL OR xiong NOT IN ('0','1')"_s;
        QTest::newRow("sex 男/女/empty") << u"SELECT count(*) FROM tWord WHERE sex IS NULL OR sex NOT IN ('','男','女')"_s;
        QTest::newRow("strokes counted") << u"SELECT count(*) FROM tWord WHERE NOT strokes > 0 OR NOT kxStrokes > 0 OR strokes IS NULL OR kxStrokes IS NULL"_s;
        QTest::newRow("one character, one sex") << u"SELECT count(*) FROM (SELECT 1 FROM tWord GROUP BY Word HAVING count(DISTINCT sex) > 1)"_s;
        QTest::newRow("no mark on a surname reading") << u"SELECT count(*) FROM tWord WHERE xiong = '1' AND fnORln = '1'"_s;
        // sum(nameReading) per character must be exactly 1: one reading, and only one, is the one
        // names use.
        QTest::newRow("one name reading per character") << u"SELECT count(*) FROM (SELECT 1 FROM tWord GROUP BY Word HAVING sum(nameReading) <> 1)"_s;
        QTest::newRow("naming count not below simplified") << u"SELECT count(*) FROM tWord WHERE kxStrokes < strokes AND Word NOT IN ('一','二','三','四','五','六','七','八','九','十')"_s;
        // pyOrder must be a permutation of 1 to the row count: no value is out of range and no
        // value is repeated.
        QTest::newRow("dictionary order 1..rows, unique") << u"SELECT count(*) FROM tWord WHERE pyOrder < 1 OR pyOrder > (SELECT count(*) FROM tWord) OR pyOrder IN (SELECT pyOrder FROM tWord GROUP BY pyOrder HAVING count(*) > 1)"_s;
        // Rows next to each other in pyOrder never step back in PY1. For example "lu" may come
        // before "lv" but not after it.
        QTest::newRow("dictionary order follows the syllable") << u"SELECT count(*) FROM tWord a JOIN tWord b ON b.pyOrder = a.pyOrder + 1 WHERE a.PY1 > b.PY1"_s;
        QTest::newRow("common 0/1, ranks positive") << u"SELECT count(*) FROM tWord WHERE common NOT IN (0, 1) OR freqRank < 1 OR nameRank < 1"_s;
        QTest::newRow("level 1 is common") << u"SELECT count(*) FROM tWord WHERE level = 1 AND common = 0"_s;
        QTest::newRow("gloss in the remark") << u"SELECT count(*) FROM tWord WHERE gloss <> '' AND instr(remark, gloss) = 0"_s;
        // Each compound's PY is split at its space. For "欧阳" with "ōu yáng", the first character
        // must have a tWord row read "ōu" and the second a row read "yáng".
        QTest::newRow("compound syllables are rows") << u"SELECT count(*) FROM tCompoundSurname c WHERE NOT EXISTS (SELECT 1 FROM tWord w WHERE w.Word = substr(c.Word, 1, 1) AND w.PY = substr(c.PY, 1, instr(c.PY, ' ') - 1)) OR NOT EXISTS (SELECT 1 FROM tWord w WHERE w.Word = substr(c.Word, 2, 1) AND w.PY = substr(c.PY, instr(c.PY, ' ') + 1))"_s;
        // remark must be one line (no char(10)) that contains both '五行' followed by the row's
        // element and the row's own PY.
        QTest::newRow("remark one line with its element") << u"SELECT count(*) FROM tWord WHERE remark IS NULL OR instr(remark, char(10)) OR instr(remark, '五行' || wuxing) = 0 OR instr(remark, PY) = 0"_s;
        QTest::newRow("Xing empty text") << u"SELECT count(*) FROM tWord WHERE Xing IS NULL OR Xing <> ''"_s;
        // Counts characters that have a surname row but whose lowest-ID row is a non-surname row;
        // lookups that take the first row by ID would then get the wrong reading.
        QTest::newRow("surname reading first") << u"SELECT count(*) FROM tWord w WHERE w.fnORln = '0'"
                                                    " AND w.ID = (SELECT min(ID) FROM tWord f WHERE f.Word = w.Word)"
                                                    " AND EXISTS (SELECT 1 FROM tWord s WHERE s.Word = w.Word AND s.fnORln = '1')"_s;
    }
    void wholeTable()
    {
        QFETCH(QString, violations);
        QCOMPARE(count(m_db, violations), 0);
    }

    void rowCounts()
    {
        const qint64 rows = count(m_db, u"SELECT count(*) FROM tWord"_s);
        // Total rows counted across all readings, so the count exceeds the number of distinct
        // characters; it must lie from 7140 to 7600.
        QVERIFY2(rows >= 7140 && rows <= 7600, qPrintable(QString::number(rows)));
        // Level 3 only for surnames and the listed name characters.
        QFile list(QStringLiteral(ORVASEL_DICT_LISTS) + u"/namechars.txt"_s);
        QVERIFY(list.open(QIODevice::ReadOnly));
        QSet<QString> named;
        // Lines starting with '#' are skipped. From the other lines, each code point above 0x2E80
        // counts as a listed character, so ASCII letters, digits and spaces on a line are left
        // out.
        for (const QString &line : QString::fromUtf8(list.readAll()).split(u'\n'))
            if (!line.startsWith(u'#'))
                for (char32_t c : line.toUcs4())
                    if (c > 0x2E80)
                        named.insert(QString::fromUcs4(&c, 1));
        // Distinct level-3 characters with no surname row at all; every one of them must be in
        // namechars.txt.
        orv::Statement level3 = m_db.prepare(u"SELECT DISTINCT Word FROM tWord w WHERE level = 3 AND NOT EXISTS"
                                             " (SELECT 1 FROM tWord s WHERE s.Word = w.Word AND s.fnORln = '1')"_s);
        QStringList unlisted;
        while (level3.step())
            if (!named.contains(level3.text(0)))
                unlisted << level3.text(0);
        QVERIFY2(unlisted.isEmpty(), qPrintable(unlisted.join(u' ')));
        // These level-3 name characters must be present in the default build.
        for (const QString &c : {u"晖"_s, u"淼"_s, u"垚"_s, u"喆"_s, u"堃"_s, u"珺"_s, u"翀"_s, u"晔"_s, u"闫"_s})
            QVERIFY2(count(m_db, u"SELECT count(*) FROM tWord WHERE Word='%1'"_s.arg(c)) > 0, qPrintable(c));
        // Levels 1 and 2 together hold exactly 6500 distinct characters; levelThreeOnRequest
        // relies on this number too.
        QCOMPARE(count(m_db, u"SELECT count(DISTINCT Word) FROM tWord WHERE level < 3"_s), 6500);
        QVERIFY(count(m_db, u"SELECT count(*) FROM tCompoundSurname"_s) >= 60);
        // Every tone and element occurs, and the curated lists all reached the table.
        QCOMPARE(count(m_db, u"SELECT count(DISTINCT YD) FROM tWord"_s), 5);
        QCOMPARE(count(m_db, u"SELECT count(DISTINCT wuxing) FROM tWord"_s), 5);
        QVERIFY(count(m_db, u"SELECT count(DISTINCT Word) FROM tWord WHERE fnORln='1'"_s) > 450);
        QVERIFY(count(m_db, u"SELECT count(*) FROM tWord WHERE xiong='1'"_s) > 300);
        QVERIFY(count(m_db, u"SELECT count(*) FROM tWord WHERE sex='男'"_s) > 50);
        QVERIFY(count(m_db, u"SELECT count(*) FROM tWord WHERE sex='女'"_s) > 50);
    }

    // A rebuild replaces the dictionary (an older layout of tWord included)
    // with the same rows every time, and keeps the surname record and the
    // word lists.
    void rebuildKeepsParentsTables()
    {
        // Starts from an older, three-column tWord holding a stale row, plus TXing and TnewWord
        // filled as a user would have filled them; the builder then runs over this file twice.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"data.db"_s);
        {
            Database db(path, Database::OpenMode::Create);
            db.exec(u"CREATE TABLE tWord (ID INTEGER PRIMARY KEY, Word TEXT, PY TEXT);"
                    "INSERT INTO tWord(Word, PY) VALUES ('stale', 'old');"
                    "CREATE TABLE TXing (word TEXT, xing TEXT, Dao TEXT, strokes TEXT, wuxing TEXT, xiong TEXT);"
                    "CREATE TABLE TnewWord (Word TEXT, WuXing TEXT, BF INTEGER);"_s);
            db.exec(u"INSERT INTO TXing VALUES (?,?,?,?,?,?)"_s,
                    {u"欧阳"_s, u"ōuyáng"_s, u"12"_s, u"23"_s, u"土土"_s, u"00"_s});
            db.exec(u"INSERT INTO TnewWord VALUES (?,?,?)"_s, {u"梓"_s, u"木"_s, 3});
        }
        // The second pass rebuilds over the builder's own output, so each check must hold both for
        // an older file and for a rerun.
        for (int pass = 0; pass < 2; ++pass) {
            const Run run = runBuilder({u"--output"_s, path, u"--quiet"_s});
            QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
            Database db(path);
            // The row is added after the last build, so the final check shows that the TWordDesc
            // table the builder made takes four values and keeps them.
            if (pass == 1)
                db.exec(u"INSERT INTO TWordDesc VALUES (?,?,?,?)"_s, {u"涵"_s, u"水"_s, 1, u"涵 一行"_s});
            QCOMPARE(count(db, u"SELECT count(*) FROM TXing WHERE word='欧阳' AND xing='ōuyáng' AND strokes='23'"_s), 1);
            QCOMPARE(count(db, u"SELECT count(*) FROM TnewWord WHERE Word='梓' AND BF=3"_s), 1);
            // The stale row of the older tWord layout must be gone, since the dictionary is
            // replaced as a whole.
            QCOMPARE(count(db, u"SELECT count(*) FROM tWord WHERE Word='stale'"_s), 0);
            // Same inputs, same rows.
            QCOMPARE(wordTableDigest(db), wordTableDigest(m_db));
            // Tables that were missing are made.
            QCOMPARE(count(db, u"SELECT count(*) FROM sqlite_master WHERE name IN ('tName','TWordDesc','TWordDesc2','TWordDesc3','TwordDiao')"_s), 5);
        }
        Database db(path);
        QCOMPARE(count(db, u"SELECT count(*) FROM TWordDesc WHERE Word='涵'"_s), 1);
    }

    // A fault in a curated list stops the build, naming the file and line,
    // before the file is touched.
    void faultyListLeavesFileAlone_data()
    {
        // Each row appends one faulty line to a copied list file and names the text that the
        // builder's standard error must contain.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("no reading of the table") << u"surnames.txt"_s << QByteArray("单 dàn") << u"surnames.txt:"_s;
        QTest::newRow("added reading the table has") << u"surnames.txt"_s << QByteArray("闫 +yán") << u"drop the +"_s;
        QTest::newRow("not in the table") << u"namechars.txt"_s << QByteArray("A") << u"namechars.txt:"_s;
        QTest::newRow("malformed reading") << u"readings.txt"_s << QByteArray("嘉 jia1") << u"readings.txt:"_s;
        QTest::newRow("listed twice") << u"wuxing.txt"_s << QByteArray("金 嘉") << u"嘉 is listed twice"_s;
        QTest::newRow("no element") << u"wuxing.txt"_s << QByteArray("风 嘉") << u"wuxing.txt:"_s;
        QTest::newRow("no gloss") << u"meanings.txt"_s << QByteArray("嘉嘉") << u"meanings.txt:"_s;
        QTest::newRow("naming count below simplified") << u"traditional.txt"_s << QByteArray("鑫 金")
                                                       << u"鑫 xīn: naming count 8"_s;
    }
    void faultyListLeavesFileAlone()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, line);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString lists = dir.filePath(u"lists"_s);
        QVERIFY(QDir().mkpath(lists));
        const QDir source(QStringLiteral(ORVASEL_DICT_LISTS));
        // The lists are copied into a temporary folder, so appending a fault never changes the
        // source files in ORVASEL_DICT_LISTS.
        for (const QString &name : source.entryList({u"*.txt"_s}, QDir::Files))
            QVERIFY(QFile::copy(source.filePath(name), QDir(lists).filePath(name)));
        const QString path = dir.filePath(u"data.db"_s);
        // The copy starts equal to m_db's file, so an unchanged digest afterwards shows the build
        // stopped before writing.
        QVERIFY(QFile::copy(m_path, path));
        QFile list(QDir(lists).filePath(file));
        QVERIFY(list.open(QIODevice::Append));
        // The leading newline puts the faulty entry on a line of its own even when the file does
        // not end with one.
        list.write("\n" + line + "\n");
        list.close();
        const Run run = runBuilder({u"--output"_s, path, u"--lists"_s, lists, u"--quiet"_s});
        // A list fault must give exit code 1; 0 means the build went through, and -1 means a
        // timeout or crash.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        Database db(path);
        QCOMPARE(wordTableDigest(db), wordTableDigest(m_db));
    }

    // Columns of the characters the second edition set right: elements by
    // naming practice, naming strokes by the Kangxi radical in full and the
    // right traditional form, the radical as the character shows it, the
    // reading names use.
    void namedColumns_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("py");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        // Row names join word, reading and column, for example "只 zhī kxStrokes". An empty reading
        // makes namedColumns take the character's first row by ID.
        const auto add = [](const QString &word, const QString &py, const QString &column, const QString &value) {
            QTest::addRow("%s %s %s", qPrintable(word), qPrintable(py), qPrintable(column)) << word << py << column << value;
        };
        for (const QString &w : {u"嘉"_s, u"佳"_s, u"家"_s, u"军"_s, u"建"_s, u"健"_s, u"娟"_s, u"强"_s, u"庆"_s,
                                 u"欣"_s, u"琪"_s, u"琦"_s, u"琴"_s, u"景"_s})
            add(w, {}, u"wuxing"_s, u"木"_s);
        for (const QString &w : {u"华"_s, u"慧"_s, u"红"_s, u"宏"_s, u"鸿"_s, u"航"_s, u"豪"_s, u"恒"_s})
            add(w, {}, u"wuxing"_s, u"水"_s);
        add(u"海"_s, {}, u"wuxing"_s, u"水"_s); // 氵
        add(u"林"_s, {}, u"wuxing"_s, u"木"_s); // 木
        add(u"炎"_s, {}, u"wuxing"_s, u"火"_s); // 火
        add(u"铭"_s, {}, u"wuxing"_s, u"金"_s); // 钅
        add(u"坤"_s, {}, u"wuxing"_s, u"土"_s); // 土
        add(u"玲"_s, {}, u"wuxing"_s, u"火"_s); // 王 gives none: l
        add(u"婷"_s, {}, u"wuxing"_s, u"火"_s); // t
        add(u"博"_s, {}, u"wuxing"_s, u"水"_s); // b
        add(u"和"_s, {}, u"wuxing"_s, u"水"_s); // h, not in wuxing.txt
        add(u"君"_s, {}, u"wuxing"_s, u"木"_s); // j, not in wuxing.txt
        add(u"杰"_s, {}, u"wuxing"_s, u"木"_s); // 木 radical
        add(u"宇"_s, {}, u"wuxing"_s, u"土"_s); // y
        add(u"左"_s, {}, u"wuxing"_s, u"金"_s); // z, not in wuxing.txt
        // Expected naming stroke counts, taken from each character's first row since no reading is
        // given.
        const QList<std::pair<QString, int>> strokes = {
            {u"建"_s, 9}, {u"廷"_s, 7}, {u"魏"_s, 18}, {u"魁"_s, 14}, {u"禹"_s, 9}, {u"政"_s, 9},
            {u"紫"_s, 12}, {u"斌"_s, 12}, {u"露"_s, 21}, {u"璐"_s, 18}, {u"泰"_s, 10}, {u"柴"_s, 10},
            {u"滕"_s, 15}, {u"毓"_s, 14}, {u"兴"_s, 16}, {u"芸"_s, 10}, {u"勋"_s, 16}, {u"罗"_s, 20},
            {u"福"_s, 14}, {u"被"_s, 11}, {u"猛"_s, 12}, {u"钟"_s, 17}, {u"说"_s, 14}, {u"考"_s, 6}};
        for (const auto &[w, n] : strokes)
            add(w, {}, u"kxStrokes"_s, QString::number(n));
        // Characters whose traditional form depends on the reading: 发 fà and fā map to different
        // forms, and 面 and 只 zhǐ keep their own form.
        add(u"面"_s, u"miàn"_s, u"trad"_s, u"面"_s);
        add(u"只"_s, u"zhǐ"_s, u"trad"_s, u"只"_s);
        add(u"只"_s, u"zhī"_s, u"kxStrokes"_s, u"10"_s);
        add(u"发"_s, u"fà"_s, u"trad"_s, u"髮"_s);
        add(u"发"_s, u"fā"_s, u"trad"_s, u"發"_s);
        // The naming count also follows the reading; for example, 朴 pǔ counts 16 while the surname
        // reading piáo counts 6.
        add(u"朴"_s, u"pǔ"_s, u"kxStrokes"_s, u"16"_s);
        add(u"朴"_s, u"piáo"_s, u"kxStrokes"_s, u"6"_s);
        add(u"叶"_s, u"xié"_s, u"kxStrokes"_s, u"5"_s);
        add(u"叶"_s, u"yè"_s, u"kxStrokes"_s, u"15"_s);
        add(u"干"_s, u"gàn"_s, u"trad"_s, u"幹"_s);
        add(u"干"_s, u"gān"_s, u"trad"_s, u"干"_s);
        // The radical as the simplified character shows it (氵, 钅, 讠, ...). 泰 and 想 show 水 and 心 in
        // full.
        const QList<std::pair<QString, QString>> radicals = {
            {u"海"_s, u"氵"_s}, {u"扬"_s, u"扌"_s}, {u"恨"_s, u"忄"_s}, {u"玲"_s, u"王"_s}, {u"钟"_s, u"钅"_s},
            {u"说"_s, u"讠"_s}, {u"红"_s, u"纟"_s}, {u"芸"_s, u"艹"_s}, {u"陈"_s, u"阝"_s}, {u"郑"_s, u"阝"_s},
            {u"福"_s, u"礻"_s}, {u"被"_s, u"衤"_s}, {u"猛"_s, u"犭"_s}, {u"泰"_s, u"水"_s}, {u"想"_s, u"心"_s}};
        for (const auto &[w, r] : radicals)
            add(w, {}, u"radical"_s, r);
        add(u"强"_s, u"qiáng"_s, u"nameReading"_s, u"1"_s);
        add(u"强"_s, u"qiǎng"_s, u"nameReading"_s, u"0"_s);
        add(u"强"_s, u"jiàng"_s, u"nameReading"_s, u"0"_s);
        add(u"晟"_s, u"shèng"_s, u"nameReading"_s, u"1"_s); // a reading readings.txt adds
        // 万 keeps wàn as its name reading, although tCompoundSurname reads 万俟 as mò qí.
        add(u"万"_s, u"wàn"_s, u"nameReading"_s, u"1"_s);   // not the mò of 万俟
        add(u"嘉"_s, {}, u"gloss"_s, u"美好，善；寓意品德美好、受人称道"_s);
        // freqRank 1 is the most frequent character, checked on 的 read de.
        add(u"的"_s, u"de"_s, u"freqRank"_s, u"1"_s);
        add(u"晖"_s, {}, u"common"_s, u"1"_s);
    }
    void namedColumns()
    {
        QFETCH(QString, word);
        QFETCH(QString, py);
        QFETCH(QString, column);
        // The first row unless a reading is named; the column name is one of
        // this table's own, not input.
        orv::Statement s = m_db.prepare(u"SELECT CAST(%1 AS TEXT) FROM tWord WHERE Word=? AND (?='' OR PY=?) ORDER BY ID"_s.arg(column));
        // py is bound twice: an empty value makes ?='' true and matches every reading, and ORDER
        // BY ID then returns the first row.
        s.bindAll({word, py, py});
        QVERIFY2(s.step(), "no such row");
        QTEST(s.text(0), "value");
    }

    // Compound surnames read as wholes, each syllable a row of tWord.
    void compoundSurnames_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("py");
        QTest::newRow("尉迟") << u"尉迟"_s << u"yù chí"_s;
        QTest::newRow("单于") << u"单于"_s << u"chán yú"_s;
        QTest::newRow("万俟") << u"万俟"_s << u"mò qí"_s;
        QTest::newRow("长孙") << u"长孙"_s << u"zhǎng sūn"_s;
        QTest::newRow("澹台") << u"澹台"_s << u"tán tái"_s;
        QTest::newRow("诸葛") << u"诸葛"_s << u"zhū gě"_s;
        QTest::newRow("欧阳") << u"欧阳"_s << u"ōu yáng"_s;
    }
    // tCompoundSurname stores each reading as one string, syllables separated by a single space.
    void compoundSurnames()
    {
        QFETCH(QString, word);
        orv::Statement s = m_db.prepare(u"SELECT PY FROM tCompoundSurname WHERE Word=?"_s);
        s.bindAll({word});
        QVERIFY2(s.step(), "no such compound surname");
        QTEST(s.text(0), "py");
    }

    // Surnames and name characters of level 3 are in the set, as surname
    // rows in the surname's reading.
    void levelThreeTaken_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("py");
        QTest::addColumn<QString>("fnORln");
        // Level-3 surnames are checked in their surname reading with fnORln '1'; the name
        // characters, given no reading, only need fnORln '0' on their first row.
        for (const auto &[w, py] : QList<std::pair<QString, QString>>{
                 {u"闫"_s, u"yán"_s}, {u"仝"_s, u"tóng"_s}, {u"佴"_s, u"nài"_s}, {u"於"_s, u"yū"_s},
                 {u"殳"_s, u"shū"_s}, {u"郈"_s, u"hòu"_s}, {u"钭"_s, u"tǒu"_s}})
            QTest::newRow(qPrintable(w)) << w << py << u"1"_s;
        for (const QString &w : {u"晖"_s, u"淼"_s, u"垚"_s, u"喆"_s, u"堃"_s, u"珺"_s, u"翀"_s, u"晔"_s})
            QTest::newRow(qPrintable(w)) << w << QString() << u"0"_s;
    }
    void levelThreeTaken()
    {
        QFETCH(QString, word);
        QFETCH(QString, py);
        orv::Statement s = m_db.prepare(u"SELECT PY, fnORln, level FROM tWord WHERE Word=? ORDER BY ID"_s);
        s.bindAll({word});
        QVERIFY2(s.step(), "not in the dictionary");
        // With no reading in the row, any first reading passes; only the flag and level 3 are
        // checked.
        if (!py.isEmpty())
            QCOMPARE(s.text(0), py);
        QTEST(s.text(1), "fnORln");
        // The first row by ID must be at level 3, not promoted to a lower level.
        QCOMPARE(s.int64(2), 3);
    }

    // pyOrder: syllable, then tone 1 2 3 4 0, then strokes.
    void dictionaryOrder_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("firstPy");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("secondPy");
        QTest::newRow("阿 before 爱") << u"阿"_s << u"ā"_s << u"爱"_s << u"ài"_s;
        QTest::newRow("爱 before 安") << u"爱"_s << u"ài"_s << u"安"_s << u"ān"_s;
        QTest::newRow("阿 ā before 啊 á") << u"阿"_s << u"ā"_s << u"啊"_s << u"á"_s;
        QTest::newRow("tone 4 before neutral") << u"骂"_s << u"mà"_s << u"吗"_s << u"ma"_s;
        QTest::newRow("fewer strokes first") << u"丁"_s << u"dīng"_s << u"叮"_s << u"dīng"_s;
        QTest::newRow("lv after lu") << u"路"_s << u"lù"_s << u"绿"_s << u"lǜ"_s;
    }
    void dictionaryOrder()
    {
        QFETCH(QString, first);
        QFETCH(QString, firstPy);
        QFETCH(QString, second);
        QFETCH(QString, secondPy);
        // Compares two pyOrder values in SQL. If either row is missing, the subquery gives NULL
        // and so does the comparison, which isNull catches; 1 means the first sorts earlier.
        orv::Statement s = m_db.prepare(u"SELECT (SELECT pyOrder FROM tWord WHERE Word=? AND PY=?) <"
                                        " (SELECT pyOrder FROM tWord WHERE Word=? AND PY=?)"_s);
        s.bindAll({first, firstPy, second, secondPy});
        QVERIFY(s.step() && !s.isNull(0));
        QCOMPARE(s.int64(0), 1);
    }

    // Held-out tables written by hand, apart from the lists the builder reads.
    void heldOutNamingStrokes()
    {
        QFile file(QStringLiteral(ORVASEL_DICT_TESTDATA "/kxstrokes.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        int checked = 0;
        QStringList disagreements;
        // With spaces removed, each match is one non-digit character followed by its count. For
        // example, a line such as "嘉 14 佳 8" becomes "嘉14佳8" and yields (嘉, 14) and (佳, 8).
        static const QRegularExpression entry(u"(\\D)(\\d+)"_s);
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            if (line.startsWith(u'#'))
                continue;
            for (const QRegularExpressionMatch &m : entry.globalMatch(QString(line).remove(u' '))) {
                ++checked;
                // Compares with the count of the character's first row by ID; a character not in
                // the dictionary gives -1 and is reported as a disagreement.
                const qint64 got = count(m_db, u"SELECT kxStrokes FROM tWord WHERE Word='%1' ORDER BY ID"_s.arg(m.captured(1)));
                if (got != m.captured(2).toInt())
                    disagreements << u"%1 %2 (dictionary %3)"_s.arg(m.captured(1), m.captured(2)).arg(got);
            }
        }
        // At least 300 entries are required, which keeps the percentage meaningful and rules out a
        // division by zero.
        QVERIFY(checked >= 300);
        // For example, 300 entries with 3 disagreements give 99.0 % and pass, while 4 give 98.7 %
        // and fail.
        const double agreement = 100.0 * (checked - disagreements.size()) / checked;
        qDebug("naming strokes: %.1f %% of %d agree; differ: %s", agreement, checked, qPrintable(disagreements.join(u", ")));
        QVERIFY2(agreement >= 99.0, qPrintable(disagreements.join(u", ")));
    }
    void heldOutSurnames()
    {
        QFile file(QStringLiteral(ORVASEL_DICT_TESTDATA "/surnames.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        int checked = 0;
        int compounds = 0;
        QStringList disagreements;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            // simplified() collapses whitespace, so the first field is the surname and the rest is
            // its reading. For example, "欧阳 ōu yáng" expects "ōu yáng".
            const QStringList f = line.simplified().split(u' ', Qt::SkipEmptyParts);
            if (f.isEmpty() || f.first().startsWith(u'#'))
                continue;
            ++checked;
            const QString expected = f.mid(1).join(u' ');
            QString got;
            // More than one UTF-16 unit is treated as a compound and looked up in
            // tCompoundSurname; single characters are looked up in tWord.
            if (f.first().size() > 1) {
                ++compounds;
                orv::Statement s = m_db.prepare(u"SELECT PY FROM tCompoundSurname WHERE Word=?"_s);
                s.bindAll({f.first()});
                got = s.step() ? s.text(0) : QString();
            } else {
                // The surname lookup takes the first row, which must be a surname row.
                orv::Statement s = m_db.prepare(u"SELECT PY, fnORln FROM tWord WHERE Word=? ORDER BY ID"_s);
                s.bindAll({f.first()});
                // A first row that is not a surname row counts as no reading at all, so it
                // disagrees even if a later row has the right reading.
                got = s.step() && s.text(1) == u"1"_s ? s.text(0) : QString();
            }
            if (got != expected)
                disagreements << u"%1 %2 (dictionary %3)"_s.arg(f.first(), expected, got);
        }
        // The held-out table must cover at least 100 single surnames and 60 compounds for the
        // agreement to count.
        QVERIFY(checked - compounds >= 100 && compounds >= 60);
        const double agreement = 100.0 * (checked - disagreements.size()) / checked;
        qDebug("surname readings: %.1f %% of %d (%d compound) agree; differ: %s", agreement, checked, compounds,
               qPrintable(disagreements.join(u", ")));
        QVERIFY2(agreement >= 98.0, qPrintable(disagreements.join(u", ")));
    }
    // The element a name shows is the one of the character's name reading.
    // Where references agree the dictionary must too; where they differ it
    // should still mostly side with the majority.
    void elementsAgreeWithHeldOutTable()
    {
        QFile file(QStringLiteral(ORVASEL_DICT_TESTDATA "/elements.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        int checked = 0, agreeRows = 0, agreeMisses = 0;
        QStringList disagreements;
        // Prepared once and reset for each line; only rows marked as the name reading are
        // compared.
        orv::Statement s = m_db.prepare(u"SELECT wuxing FROM tWord WHERE Word=? AND nameReading=1"_s);
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const QStringList f = line.split(u'\t');
            // Each line holds three tab-separated fields: character, expected element, and "agree"
            // or "split" for whether the references agree.
            QVERIFY2(f.size() == 3 && (f[2] == u"agree"_s || f[2] == u"split"_s), qPrintable(line));
            const bool agreed = f[2] == u"agree"_s;
            ++checked;
            // The bool adds 1 for an agreed row and 0 for a split one.
            agreeRows += agreed;
            s.reset();
            s.bindAll({f[0]});
            // A character with no name-reading row gives an empty string and is counted as a miss.
            const QString got = s.step() ? s.text(0) : QString();
            if (got == f[1])
                continue;
            agreeMisses += agreed;
            disagreements << u"%1 %2 (dictionary %3, %4)"_s.arg(f[0], f[1], got, f[2]);
        }
        QVERIFY(checked >= 300 && agreeRows > 0);
        // onAgreed covers only rows where the references agree, for example 200 such rows with 2
        // misses give 99.0 %. overall covers every row, split rows included, and needs 90 %.
        const double onAgreed = 100.0 * (agreeRows - agreeMisses) / agreeRows;
        const double overall = 100.0 * (checked - disagreements.size()) / checked;
        qDebug("elements: %.1f %% of %d agreed rows, %.1f %% of %d overall; differ: %s", onAgreed, agreeRows, overall,
               checked, qPrintable(disagreements.join(u", ")));
        QVERIFY2(onAgreed >= 99.0 && overall >= 90.0, qPrintable(disagreements.join(u", ")));
    }

    void levelThreeOnRequest()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"data.db"_s);
        // --level3 adds every level-3 character, not only the listed surnames and name characters.
        const Run run = runBuilder({u"--output"_s, path, u"--level3"_s, u"--quiet"_s});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        Database db(path);
        QCOMPARE(count(db, u"SELECT count(DISTINCT Word) FROM tWord"_s), 8105);
        // 8105 distinct characters in all, less the 6500 of levels 1 and 2 that rowCounts checks,
        // leaves 1605 at level 3.
        QCOMPARE(count(db, u"SELECT count(DISTINCT Word) FROM tWord WHERE level=3"_s), 8105 - 6500);
        // 於 yū is a classical surname of level 3.
        QCOMPARE(count(db, u"SELECT count(*) FROM tWord WHERE Word='於' AND PY='yū' AND fnORln='1'"_s), 1);
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    Database m_db;
};

QTEST_GUILESS_MAIN(TestDictionary)
#include "tst_dictionary.moc"
