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
#include <QTest>

using namespace Qt::StringLiterals;
using orv::Database;

namespace {

struct Run
{
    int exitCode = -1;
    QString errors;
};

Run runBuilder(const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral(ORVASEL_DICT_EXE), arguments);
    if (!p.waitForFinished(120000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError())};
}

qint64 count(Database &db, const QString &sql)
{
    orv::Statement s = db.prepare(sql);
    return s.step() ? s.int64(0) : -1;
}

// Every value of every row of tWord, in row order.
QByteArray wordTableDigest(Database &db)
{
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
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(u"data.db"_s);
        const Run run = runBuilder({u"--output"_s, m_path, u"--quiet"_s});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        m_db.open(m_path);
    }

    void knownCharacters_data()
    {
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
        QTest::newRow("张") << u"张"_s << u"zhāng"_s << 1 << u"zhang"_s << 7 << 11 << u"金"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("刘") << u"刘"_s << u"liú"_s << 2 << u"liu"_s << 6 << 15 << u"金"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("陈") << u"陈"_s << u"chén"_s << 2 << u"chen"_s << 7 << 16 << u"金"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("海") << u"海"_s << u"hǎi"_s << 3 << u"hai"_s << 10 << 11 << u"水"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("花") << u"花"_s << u"huā"_s << 1 << u"hua"_s << 7 << 10 << u"木"_s << u"1"_s << u"女"_s << u"0"_s;
        QTest::newRow("郑") << u"郑"_s << u"zhèng"_s << 4 << u"zheng"_s << 8 << 19 << u"金"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("江") << u"江"_s << u"jiāng"_s << 1 << u"jiang"_s << 6 << 7 << u"水"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("李") << u"李"_s << u"lǐ"_s << 3 << u"li"_s << 7 << 7 << u"木"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("明") << u"明"_s << u"míng"_s << 2 << u"ming"_s << 8 << 8 << u"火"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("王 as 玉, alone") << u"王"_s << u"wáng"_s << 2 << u"wang"_s << 4 << 4 << u"土"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("玲 王 as 玉 5") << u"玲"_s << u"líng"_s << 2 << u"ling"_s << 9 << 10 << u"土"_s << u"0"_s << u"女"_s << u"0"_s;
        QTest::newRow("九 by value") << u"九"_s << u"jiǔ"_s << 3 << u"jiu"_s << 2 << 9 << u"金"_s << u"0"_s << u""_s << u"0"_s;
        QTest::newRow("十 by value") << u"十"_s << u"shí"_s << 2 << u"shi"_s << 2 << 10 << u"金"_s << u"0"_s << u""_s << u"0"_s;
        QTest::newRow("林") << u"林"_s << u"lín"_s << 2 << u"lin"_s << 8 << 8 << u"木"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("鑫") << u"鑫"_s << u"xīn"_s << 1 << u"xin"_s << 24 << 24 << u"金"_s << u"0"_s << u"男"_s << u"0"_s;
        QTest::newRow("刚 刂 metal") << u"刚"_s << u"gāng"_s << 1 << u"gang"_s << 6 << 10 << u"金"_s << u"0"_s << u"男"_s << u"0"_s;
        QTest::newRow("婷 by initial") << u"婷"_s << u"tíng"_s << 2 << u"ting"_s << 12 << 12 << u"火"_s << u"0"_s << u"女"_s << u"0"_s;
        QTest::newRow("欧 no initial") << u"欧"_s << u"ōu"_s << 1 << u"ou"_s << 8 << 15 << u"土"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("阳 of 欧阳") << u"阳"_s << u"yáng"_s << 2 << u"yang"_s << 6 << 17 << u"土"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("绿 ü as v") << u"绿"_s << u"lǜ"_s << 4 << u"lv"_s << 11 << 14 << u"火"_s << u"0"_s << u""_s << u"0"_s;
        QTest::newRow("死") << u"死"_s << u"sǐ"_s << 3 << u"si"_s << 6 << 6 << u"金"_s << u"0"_s << u""_s << u"1"_s;
        QTest::newRow("吗 neutral tone") << u"吗"_s << u"ma"_s << 0 << u"ma"_s << 6 << 13 << u"水"_s << u"0"_s << u""_s << u"0"_s;
        // Polyphonic characters are surnames in one reading only.
        QTest::newRow("单 shàn") << u"单"_s << u"shàn"_s << 4 << u"shan"_s << 8 << 12 << u"金"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("单 dān") << u"单"_s << u"dān"_s << 1 << u"dan"_s << 8 << 12 << u"火"_s << u"0"_s << u""_s << u"0"_s;
        QTest::newRow("曾 zēng") << u"曾"_s << u"zēng"_s << 1 << u"zeng"_s << 12 << 12 << u"金"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("曾 céng") << u"曾"_s << u"céng"_s << 2 << u"ceng"_s << 12 << 12 << u"金"_s << u"0"_s << u""_s << u"0"_s;
        QTest::newRow("仇 qiú") << u"仇"_s << u"qiú"_s << 2 << u"qiu"_s << 4 << 4 << u"金"_s << u"1"_s << u""_s << u"1"_s;
        QTest::newRow("区 ōu") << u"区"_s << u"ōu"_s << 1 << u"ou"_s << 4 << 11 << u"土"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("区 qū") << u"区"_s << u"qū"_s << 1 << u"qu"_s << 4 << 11 << u"金"_s << u"0"_s << u""_s << u"0"_s;
        QTest::newRow("解 xiè") << u"解"_s << u"xiè"_s << 4 << u"xie"_s << 13 << 13 << u"金"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("解 jiě") << u"解"_s << u"jiě"_s << 3 << u"jie"_s << 13 << 13 << u"金"_s << u"0"_s << u""_s << u"0"_s;
        QTest::newRow("朴 piáo") << u"朴"_s << u"piáo"_s << 2 << u"piao"_s << 6 << 6 << u"木"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("查 zhā") << u"查"_s << u"zhā"_s << 1 << u"zha"_s << 9 << 9 << u"木"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("查 chá") << u"查"_s << u"chá"_s << 2 << u"cha"_s << 9 << 9 << u"木"_s << u"0"_s << u""_s << u"0"_s;
        QTest::newRow("盖 gě") << u"盖"_s << u"gě"_s << 3 << u"ge"_s << 11 << 16 << u"木"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("盖 gài") << u"盖"_s << u"gài"_s << 4 << u"gai"_s << 11 << 16 << u"木"_s << u"0"_s << u""_s << u"0"_s;
        QTest::newRow("华 huà") << u"华"_s << u"huà"_s << 4 << u"hua"_s << 6 << 14 << u"木"_s << u"1"_s << u""_s << u"0"_s;
        QTest::newRow("华 huá") << u"华"_s << u"huá"_s << 2 << u"hua"_s << 6 << 14 << u"木"_s << u"0"_s << u""_s << u"0"_s;
    }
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
        orv::Statement s = m_db.prepare(u"SELECT PY FROM tWord WHERE Word LIKE ?"_s);
        s.bind(1, u"%"_s + word + u"%"_s);
        QVERIFY(s.step());
        QTEST(s.text(0), "py");
    }

    void wholeTable_data()
    {
        QTest::addColumn<QString>("violations");
        QTest::newRow("element one of five") << u"SELECT count(*) FROM tWord WHERE wuxing IS NULL OR wuxing NOT IN ('金','木','水','火','土')"_s;
        QTest::newRow("tone 0-4") << u"SELECT count(*) FROM tWord WHERE YD IS NULL OR YD NOT BETWEEN 0 AND 4"_s;
        QTest::newRow("PY1 1-8 ASCII letters") << u"SELECT count(*) FROM tWord WHERE PY1 IS NULL OR NOT PY1 GLOB '[a-z]*' OR PY1 GLOB '*[^a-z]*' OR length(PY1) > 8"_s;
        QTest::newRow("character and reading unique") << u"SELECT count(*) FROM (SELECT 1 FROM tWord GROUP BY Word, PY HAVING count(*) > 1)"_s;
        QTest::newRow("one character") << u"SELECT count(*) FROM tWord WHERE Word IS NULL OR length(Word) <> 1"_s;
        QTest::newRow("surname flag 0/1") << u"SELECT count(*) FROM tWord WHERE fnORln IS NULL OR fnORln NOT IN ('0','1')"_s;
        QTest::newRow("inauspicious 0/1") << u"SELECT count(*) FROM tWord WHERE xiong IS NULL OR xiong NOT IN ('0','1')"_s;
        QTest::newRow("sex 男/女/empty") << u"SELECT count(*) FROM tWord WHERE sex IS NULL OR sex NOT IN ('','男','女')"_s;
        QTest::newRow("strokes counted") << u"SELECT count(*) FROM tWord WHERE NOT strokes > 0 OR NOT kxStrokes > 0 OR strokes IS NULL OR kxStrokes IS NULL"_s;
        QTest::newRow("one character, one sex and mark") << u"SELECT count(*) FROM (SELECT 1 FROM tWord GROUP BY Word HAVING count(DISTINCT sex) > 1 OR count(DISTINCT xiong) > 1 OR count(DISTINCT kxStrokes) > 1)"_s;
        QTest::newRow("remark one line with its element") << u"SELECT count(*) FROM tWord WHERE remark IS NULL OR instr(remark, char(10)) OR instr(remark, '五行' || wuxing) = 0 OR instr(remark, PY) = 0"_s;
        QTest::newRow("Xing empty text") << u"SELECT count(*) FROM tWord WHERE Xing IS NULL OR Xing <> ''"_s;
        QTest::newRow("levels 1 and 2 only") << u"SELECT count(*) FROM tWord WHERE level NOT IN (1, 2)"_s;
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
        QVERIFY2(rows >= 7130 && rows <= 7150, qPrintable(QString::number(rows)));
        QCOMPARE(count(m_db, u"SELECT count(DISTINCT Word) FROM tWord"_s), 6500);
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
        for (int pass = 0; pass < 2; ++pass) {
            const Run run = runBuilder({u"--output"_s, path, u"--quiet"_s});
            QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
            Database db(path);
            if (pass == 1)
                db.exec(u"INSERT INTO TWordDesc VALUES (?,?,?,?)"_s, {u"涵"_s, u"水"_s, 1, u"涵 一行"_s});
            QCOMPARE(count(db, u"SELECT count(*) FROM TXing WHERE word='欧阳' AND xing='ōuyáng' AND strokes='23'"_s), 1);
            QCOMPARE(count(db, u"SELECT count(*) FROM TnewWord WHERE Word='梓' AND BF=3"_s), 1);
            QCOMPARE(count(db, u"SELECT count(*) FROM tWord WHERE Word='stale'"_s), 0);
            // Same inputs, same rows.
            QCOMPARE(wordTableDigest(db), wordTableDigest(m_db));
            // Tables that were missing are made.
            QCOMPARE(count(db, u"SELECT count(*) FROM sqlite_master WHERE name IN ('tName','TWordDesc','TWordDesc2','TWordDesc3','TwordDiao')"_s), 5);
        }
        Database db(path);
        QCOMPARE(count(db, u"SELECT count(*) FROM TWordDesc WHERE Word='涵'"_s), 1);
    }

    // A fault in a curated list stops the build before the file is touched.
    void faultyListLeavesFileAlone()
    {
        QTemporaryDir dir;
        const QString lists = dir.filePath(u"lists"_s);
        QVERIFY(QDir().mkpath(lists));
        for (const QString &name : {u"surnames.txt"_s, u"sex.txt"_s, u"inauspicious.txt"_s, u"traditional.txt"_s})
            QVERIFY(QFile::copy(QDir(QStringLiteral(ORVASEL_DICT_LISTS)).filePath(name), QDir(lists).filePath(name)));
        const QString path = dir.filePath(u"data.db"_s);
        QVERIFY(QFile::copy(m_path, path));
        QFile surnames(QDir(lists).filePath(u"surnames.txt"_s));
        QVERIFY(surnames.open(QIODevice::Append));
        surnames.write("单 dàn\n"); // no reading of 单
        surnames.close();
        const Run run = runBuilder({u"--output"_s, path, u"--lists"_s, lists, u"--quiet"_s});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(u"surnames.txt:"_s) && run.errors.contains(u"单 dàn"_s), qPrintable(run.errors));
        Database db(path);
        QCOMPARE(count(db, u"SELECT count(*) FROM tWord"_s), count(m_db, u"SELECT count(*) FROM tWord"_s));
    }

    void levelThreeOnRequest()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"data.db"_s);
        const Run run = runBuilder({u"--output"_s, path, u"--level3"_s, u"--quiet"_s});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        Database db(path);
        QCOMPARE(count(db, u"SELECT count(DISTINCT Word) FROM tWord"_s), 8105);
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
