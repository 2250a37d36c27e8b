/*
 * Checks the Database wrapper over SQLite. Bound values, including quotes, astral characters and
 * an empty string, come back unchanged. Errors carry SQLite's own message text, and opening a
 * missing or non-database file throws and leaves the connection closed. A Transaction rolls back
 * unless commit() is called. It also checks wholeCharacters, which keeps a surrogate pair together
 * as one character and keeps a lone surrogate as an item of its own. init opens the same data.db
 * in the class's one temporary folder, creating its tables if needed, and empties TXing, so each
 * test starts with no surname rows.
 */
#include "Database.h"
#include "Schema.h"
#include "Text.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using orv::Database;

class TestDatabase : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // m_dir lives as long as the test object, so the file and its tables persist between
        // tests; only the TXing rows are cleared.
        m_db.open(m_dir.filePath(u"data.db"_s), Database::OpenMode::Create);
        orv::Schema::createMissingTables(m_db);
        m_db.exec(u"DELETE FROM TXing"_s);
    }

    void valuesAreStoredAsTheyAre_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("quote") << u"O'Brien"_s;
        QTest::newRow("doubled quotes") << u"'');--"_s;
        QTest::newRow("chinese") << u"欧阳"_s;
        QTest::newRow("astral") << u"𠀀a"_s;
        QTest::newRow("empty") << QString();
    }
    void valuesAreStoredAsTheyAre()
    {
        QFETCH(QString, value);
        // The values are bound, not pasted into the SQL, so rows such as "'');--" are stored
        // exactly as given and cannot end the statement.
        m_db.exec(u"INSERT INTO TXing(word,xing,Dao,strokes,wuxing,xiong) VALUES(?,?,?,?,?,?)"_s,
                  {value, value, u"2"_s, u"8"_s, u"木"_s, u"0"_s});
        orv::Statement q = m_db.prepare(u"select * from txing where word=?"_s);
        q.bind(1, value);
        // Looking the row up by word also proves the value compares equal inside SQLite, not only
        // after reading it back.
        QVERIFY(q.step());
        QCOMPARE(q.text(q.columnIndex(u"WORD"_s)), value); // names are case-insensitive
        QCOMPARE(q.text(q.columnIndex(u"xing"_s)), value);
        // Exactly one row must match the bound value.
        QVERIFY(!q.step());
    }

    void errorsCarrySqliteText()
    {
        try {
            // The message checked below is SQLite's own error text, passed through unchanged by
            // DatabaseError.
            m_db.exec(u"select * from noSuchTable"_s);
            QFAIL("no error");
        } catch (const orv::DatabaseError &e) {
            QCOMPARE(e.message(), u"no such table: noSuchTable"_s);
        }
        // A typed column refuses a value of the wrong type.
        QVERIFY_THROWS_EXCEPTION(orv::DatabaseError,
                                 m_db.exec(u"INSERT INTO TnewWord(Word,WuXing,BF) VALUES(?,?,?)"_s,
                                           {u"a"_s, u"金"_s, u"x"_s}));
    }

    void openFailures()
    {
        Database db;
        try {
            db.open(m_dir.filePath(u"missing.db"_s));
            QFAIL("a missing file opened");
        } catch (const orv::DatabaseError &e) {
            QCOMPARE(e.message(), u"unable to open database file"_s);
        }
        QFile junk(m_dir.filePath(u"junk.db"_s));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' do not begin with an SQLite header, so opening the file must fail.
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        QVERIFY_THROWS_EXCEPTION(orv::DatabaseError, db.open(junk.fileName()));
        // A failed open must leave db closed rather than half-open.
        QVERIFY(!db.isOpen());
    }

    void transactionRollsBackUnlessCommitted()
    {
        {
            // tx is destroyed without commit(), so the insert of 'a' is rolled back when the block
            // ends.
            orv::Transaction tx(m_db);
            m_db.exec(u"INSERT INTO TXing(word) VALUES('a')"_s);
        }
        {
            orv::Transaction tx(m_db);
            m_db.exec(u"INSERT INTO TXing(word) VALUES('b')"_s);
            // Only this committed insert should remain, so the query below finds 'b' and nothing
            // more.
            tx.commit();
        }
        orv::Statement q = m_db.prepare(u"select word from TXing"_s);
        QVERIFY(q.step());
        QCOMPARE(q.text(0), u"b"_s);
        QVERIFY(!q.step());
    }

    // The one splitter every layer cuts names with.
    void wholeCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("characters");
        // U+20000 lies beyond the BMP, so this QString holds it as two UTF-16 units, a surrogate
        // pair; left(1) and right(1) give its lone high and lone low halves.
        const QString astral = QString::fromUcs4(U"\U00020000");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("two characters") << u"子涵"_s << QStringList{u"子"_s, u"涵"_s};
        QTest::newRow("a pair is one") << (u"子"_s + astral + u"a"_s) << QStringList{u"子"_s, astral, u"a"_s};
        QTest::newRow("a pair at the end") << (u"子"_s + astral) << QStringList{u"子"_s, astral};
        QTest::newRow("a lone high surrogate at the end")
            << (u"子"_s + astral.left(1)) << QStringList{u"子"_s, astral.left(1)};
        QTest::newRow("a lone low surrogate") << (astral.right(1) + u"子"_s) << QStringList{astral.right(1), u"子"_s};
    }
    void wholeCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, characters);
        QCOMPARE(orv::wholeCharacters(text), characters);
    }

private:
    QTemporaryDir m_dir;
    Database m_db;
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
