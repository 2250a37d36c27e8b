/*
 * Calls orv::ImportMemoLines directly on a new database in a temporary directory and checks what
 * each word-list format stores, the failure messages, and which memo lines come back as kept. init
 * opens the file with Create and adds the schema's missing tables before every test function and
 * data row, and cleanup closes the connection afterwards. The private rows helper reads a format's
 * table back through selectSql, so each test compares stored rows column by column. The last two
 * tests show that rows stored before a failure stay committed, and that a write lock held by
 * another connection keeps every line.
 */
#include "Database.h"
#include "Schema.h"
#include "WordListImport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using orv::Database;
using orv::WordListFormat;

// Registers the enum with the meta-type system so QTest::addColumn and QFETCH can carry it in the
// data tables.
Q_DECLARE_METATYPE(WordListFormat)

namespace {

// Columns are listed in the order of the QVariantList each data row expects, so the query and the
// expected rows must change together.
QString selectSql(WordListFormat format)
{
    switch (format) {
    case WordListFormat::NewWord:
        return u"SELECT Word,WuXing,BF FROM TnewWord"_s;
    case WordListFormat::WordDesc:
        return u"SELECT Word,WuXing,BF,Remark FROM TWordDesc"_s;
    case WordListFormat::WordDesc2:
        return u"SELECT Word,BF,Remark FROM TWordDesc2"_s;
    case WordListFormat::WordDesc3:
        return u"SELECT Word,Remark,BF FROM TWordDesc3"_s;
    case WordListFormat::WordDiao:
        return u"SELECT Word,PY FROM TwordDiao"_s;
    }
    return {};
}

} // namespace

class TestWordListImport : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // emplace destroys the previous directory before making a new one, so every test function
        // and data row starts from an empty file.
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        m_db.open(m_dir->filePath(u"data.db"_s), Database::OpenMode::Create);
        orv::Schema::createMissingTables(m_db);
    }
    // Closing here means no connection holds the file when the next init replaces the directory.
    void cleanup() { m_db.close(); }

    void storesOneRowPerLine_data()
    {
        QTest::addColumn<WordListFormat>("format");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QVariantList>("row");
        // NewWord keeps the text before the first '(' as the word and takes one character after it
        // as the element, with a surrogate pair counting as one. With no '(', the word is empty
        // and the element is the line's first character. BF comes from the edit text passed as
        // "1".
        const auto newWord = WordListFormat::NewWord;
        QTest::newRow("( word and element") << newWord << u"张(火)"_s << QVariantList{u"张"_s, u"火"_s, 1};
        QTest::newRow("( missing") << newWord << u"张火"_s << QVariantList{u""_s, u"张"_s, 1};
        QTest::newRow("( first") << newWord << u"(火"_s << QVariantList{u""_s, u"火"_s, 1};
        QTest::newRow("( last") << newWord << u"张 ("_s << QVariantList{u"张 "_s, u""_s, 1};
        QTest::newRow("( astral") << newWord << u"𠀀(𠀁𠀂"_s << QVariantList{u"𠀀"_s, u"𠀁"_s, 1};
        QTest::newRow("( quote") << newWord << u"O'Neil(金"_s << QVariantList{u"O'Neil"_s, u"金"_s, 1};
        QTest::newRow("( blanks and controls trimmed")
            << newWord << u" \t张(火\r"_s << QVariantList{u"张"_s, u"火"_s, 1};

        const auto desc = WordListFormat::WordDesc;
        // WordDesc cuts at the full-width colon and trims the word again after the line trim. The
        // element is the "木" argument and the remark is the whole line.
        QTest::newRow("： word trimmed again")
            << desc << u"张 \t：姓"_s << QVariantList{u"张"_s, u"木"_s, 1, u"张 \t：姓"_s};
        QTest::newRow("： missing") << desc << u"张姓"_s << QVariantList{u""_s, u"木"_s, 1, u"张姓"_s};
        QTest::newRow("： first") << desc << u"：姓"_s << QVariantList{u""_s, u"木"_s, 1, u"：姓"_s};
        QTest::newRow("： quote") << desc << u"'：'"_s << QVariantList{u"'"_s, u"木"_s, 1, u"'：'"_s};

        const auto desc2 = WordListFormat::WordDesc2;
        // WordDesc2 reads BF from the number before 划, and blanks around it are allowed; the "1"
        // edit text is ignored. A missing （ leaves the word empty but still reads the strokes.
        QTest::newRow("（划 strokes")
            << desc2 << u"张（11划）姓"_s << QVariantList{u"张"_s, 11, u"张（11划）姓"_s};
        QTest::newRow("（划 blanks around the strokes")
            << desc2 << u"张（ 7 划）"_s << QVariantList{u"张"_s, 7, u"张（ 7 划）"_s};
        QTest::newRow("（划 划 without （")
            << desc2 << u"12划张"_s << QVariantList{u""_s, 12, u"12划张"_s};
        QTest::newRow("（划 astral")
            << desc2 << u"𠀀𠀁（5划）"_s << QVariantList{u"𠀀𠀁"_s, 5, u"𠀀𠀁（5划）"_s};
        QTest::newRow("（划 quote")
            << desc2 << u"'（3划）'"_s << QVariantList{u"'"_s, 3, u"'（3划）'"_s};

        const auto desc3 = WordListFormat::WordDesc3;
        // WordDesc3 stores Remark before BF, as selectSql reads it, and keeps the blank before the
        // colon.
        QTest::newRow("：3 word not trimmed")
            << desc3 << u"张 ：姓"_s << QVariantList{u"张 "_s, u"张 ：姓"_s, 1};
        QTest::newRow("：3 missing") << desc3 << u"张姓"_s << QVariantList{u""_s, u"张姓"_s, 1};

        const auto diao = WordListFormat::WordDiao;
        // WordDiao stores the first character as Word and the rest untouched as PY. A full-width
        // blank is not trimmed, so it becomes the word. The quote rows in every format show an
        // apostrophe reaching the table unchanged.
        QTest::newRow("pinyin one character") << diao << u"张"_s << QVariantList{u"张"_s, u""_s};
        QTest::newRow("pinyin blank kept") << diao << u"张 zhāng"_s << QVariantList{u"张"_s, u" zhāng"_s};
        QTest::newRow("pinyin astral") << diao << u"𠀀a"_s << QVariantList{u"𠀀"_s, u"a"_s};
        QTest::newRow("pinyin full-width blank stays")
            << diao << u"　张"_s << QVariantList{u"　"_s, u"张"_s};
        QTest::newRow("pinyin quote") << diao << u"'a'"_s << QVariantList{u"'"_s, u"a'"_s};
    }
    void storesOneRowPerLine()
    {
        QFETCH(WordListFormat, format);
        QFETCH(QString, line);
        QFETCH(QVariantList, row);
        // The empty, whitespace-only and lone \r lines around the data line must be skipped with
        // no failure and no kept line, so exactly one row comes out.
        const QStringList memo{u""_s, line, u" \t "_s, u"\r"_s};

        const auto result = orv::ImportMemoLines(m_db, format, memo, u"1"_s, u"木"_s);

        QCOMPARE(result.failures, QStringList());
        QCOMPARE(result.keptLines, QStringList()); // Memo1 is cleared
        QCOMPARE(rows(format), QList<QVariantList>{row});
    }

    void failures_data()
    {
        QTest::addColumn<WordListFormat>("format");
        QTest::addColumn<QStringList>("memo");
        QTest::addColumn<QString>("edit8");
        QTest::addColumn<int>("storedRows");
        QTest::addColumn<QStringList>("failures");
        QTest::addColumn<QStringList>("kept");

        const QStringList list{u""_s, u"张(火"_s, u"李(木"_s, u""_s};
        // With an empty or non-integer edit text, the formats that use it stop at the first data
        // line. They keep that line and everything after it, the trailing blank included.
        QTest::newRow("Edit8 empty stops the first line")
            << WordListFormat::NewWord << list << u""_s << 0
            << QStringList{u"第 2 行“张(火”：笔画数（BF）是空的"_s} << list.mid(1);
        QTest::newRow("Edit8 not a number stops the first line")
            << WordListFormat::WordDesc << QStringList{u"张：姓"_s, u"李：姓"_s} << u"x"_s << 0
            << QStringList{u"第 1 行“张：姓”：笔画数（BF）“x”不是整数"_s}
            << QStringList{u"张：姓"_s, u"李：姓"_s};
        QTest::newRow("Edit8 a fraction")
            << WordListFormat::WordDesc3 << QStringList{u"张：姓"_s} << u"1.5"_s << 0
            << QStringList{u"第 1 行“张：姓”：笔画数（BF）“1.5”不是整数"_s}
            << QStringList{u"张：姓"_s};

        QTest::newRow("（划 failed lines shown, the rest stored")
            << WordListFormat::WordDesc2
            << QStringList{u"张（11划）"_s, u"李（木）"_s, u"王划（4"_s, u"赵（十划）"_s,
                           u""_s, u"钱（10划）"_s}
            << u"x"_s << 2
            << QStringList{u"第 2 行“李（木）”：笔画数（BF）是空的"_s,
                           u"第 3 行“王划（4”：笔画数（BF）是空的"_s,
                           u"第 4 行“赵（十划）”：笔画数（BF）“十”不是整数"_s}
            << QStringList{u"李（木）"_s, u"王划（4"_s, u"赵（十划）"_s};
    }
    void failures()
    {
        QFETCH(WordListFormat, format);
        QFETCH(QStringList, memo);
        QFETCH(QString, edit8);
        QFETCH(int, storedRows);
        QFETCH(QStringList, failures);
        QFETCH(QStringList, kept);

        const auto result = orv::ImportMemoLines(m_db, format, memo, edit8, u"木"_s);

        QCOMPARE(result.failures, failures);
        QCOMPARE(result.keptLines, kept);
        QCOMPARE(result.storedLines.size(), storedRows);
        QCOMPARE(rows(format).size(), storedRows);
    }

    void rowsBeforeAFailureStayStored()
    {
        // Lines stored before a stop survive it, and are not kept for a retry.
        const QStringList memo{u"张：姓"_s, u"李：姓"_s};
        auto result = orv::ImportMemoLines(m_db, WordListFormat::WordDesc, memo, u"2"_s, u"木"_s);
        QCOMPARE(result.keptLines, QStringList());
        m_db.exec(u"CREATE TRIGGER refuseLi BEFORE INSERT ON TWordDesc WHEN NEW.Word = '李' "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);

        result = orv::ImportMemoLines(m_db, WordListFormat::WordDesc,
                                      {u"王：姓"_s, u"李：姓"_s, u"赵：姓"_s}, u"3"_s, u"木"_s);

        QCOMPARE(result.failures, QStringList{u"第 2 行“李：姓”：refused"_s});
        QCOMPARE(result.keptLines, (QStringList{u"李：姓"_s, u"赵：姓"_s}));
        Database other(m_db.path()); // committed: another connection sees them
        orv::Statement words = other.prepare(u"SELECT group_concat(Word||BF, ' ') FROM TWordDesc"_s);
        QVERIFY(words.step());
        QCOMPARE(words.text(0), u"张2 李2 王3"_s);
    }

    void lockedDatabaseKeepsEveryLine()
    {
        Database other(m_db.path());
        // BEGIN IMMEDIATE takes the write lock on the other connection, so the import cannot write
        // anything and reports SQLite's locked message once.
        other.exec(u"BEGIN IMMEDIATE"_s);
        const QStringList memo{u"张 zhāng"_s, u"李 lǐ"_s};

        const auto result = orv::ImportMemoLines(m_db, WordListFormat::WordDiao, memo, {}, {});

        QCOMPARE(result.failures, QStringList{u"database is locked"_s});
        QCOMPARE(result.keptLines, memo);
        QVERIFY(result.storedLines.isEmpty());
        // Reading only after the rollback shows that nothing was written through either
        // connection.
        other.exec(u"ROLLBACK"_s);
        QVERIFY(rows(WordListFormat::WordDiao).isEmpty());
    }

private:
    // Collects every row of the format's table as QVariant values, in selectSql's column order.
    QList<QVariantList> rows(WordListFormat format)
    {
        QList<QVariantList> all;
        orv::Statement select = m_db.prepare(selectSql(format));
        while (select.step()) {
            QVariantList row;
            for (int c = 0; c < select.columnCount(); ++c)
                row << select.value(c);
            all << row;
        }
        return all;
    }

    std::optional<QTemporaryDir> m_dir;
    Database m_db;
};

QTEST_GUILESS_MAIN(TestWordListImport)
#include "tst_wordlistimport.moc"
