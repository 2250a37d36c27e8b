#include "AppPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace orv;

namespace {

bool write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && f.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && f.write(bytes) == bytes.size();
}

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestAppPaths : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_prefix; // an installation: <prefix>/bin/orvasel, <prefix>/share/orvasel/data.db
    QString m_user;   // the user's data folder, not there yet

    [[nodiscard]] QString exe() const { return m_prefix + u"/bin/orvasel"_s; }
    [[nodiscard]] QString shipped() const { return m_prefix + u"/share/orvasel/data.db"_s; }

    // Which folders the decision was asked about, and its answer for them.
    static AppPaths::WritableCheck answer(bool writable, QStringList *asked)
    {
        return [writable, asked](const QString &folder) {
            *asked << folder;
            return writable;
        };
    }

private slots:
    void init()
    {
        m_prefix = m_dir.filePath(u"usr"_s);
        m_user = m_dir.filePath(u"home/.local/share/orvasel"_s);
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(write(exe(), "ELF"));
        QVERIFY(write(shipped(), "shipped dictionary"));
    }

    void choosesWhereTheDataFileIs_data()
    {
        QTest::addColumn<bool>("fileBeside");     // a data.db beside the executable
        QTest::addColumn<bool>("shippedFile");    // <prefix>/share/orvasel/data.db
        QTest::addColumn<bool>("writableFolder"); // the executable's folder
        QTest::addColumn<bool>("expectBeside");
        QTest::newRow("build tree") << false << false << true << true;
        QTest::newRow("installed") << false << true << false << false;
        QTest::newRow("installed, run as root") << false << true << true << false;
        QTest::newRow("read-only copy with its own file") << true << false << false << true;
        QTest::newRow("own file beside an installed program") << true << true << false << true;
        QTest::newRow("read-only copy without a file") << false << false << false << false;
    }
    void choosesWhereTheDataFileIs()
    {
        QFETCH(bool, fileBeside);
        QFETCH(bool, shippedFile);
        QFETCH(bool, writableFolder);
        QFETCH(bool, expectBeside);
        const QString beside = m_prefix + u"/bin/data.db"_s;
        if (fileBeside)
            QVERIFY(write(beside, "the copy's own data"));
        if (!shippedFile)
            QVERIFY(QFile::remove(shipped()));
        QStringList asked;
        const AppPaths::Places p = AppPaths::choose(exe(), m_user, answer(writableFolder, &asked));
        QCOMPARE(p.dataFile, expectBeside ? beside : m_user + u"/data.db"_s);
        QCOMPARE(p.shortlistFile, expectBeside ? m_prefix + u"/bin/orvasel.txt"_s : m_user + u"/orvasel.txt"_s);
        QCOMPARE(p.shippedDataFile.isEmpty(), expectBeside);

        // Beside the executable nothing is copied: its own file is used, or the
        // window reports a missing one there.
        if (expectBeside) {
            QString error;
            QVERIFY(AppPaths::provideDataFile(p, &error));
            QCOMPARE(QFile::exists(p.dataFile), fileBeside);
            QVERIFY(!QDir(m_user).exists());
        }
    }

    void installedProgramUsesTheUsersFolder()
    {
        QStringList asked;
        const AppPaths::Places p = AppPaths::choose(exe(), m_user, answer(false, &asked));
        QCOMPARE(p.shippedDataFile, shipped());
        // Before the first start a command that only reads takes the shipped file.
        QCOMPARE(AppPaths::readableDataFile(p), shipped());

        // First run: the folder is made and the shipped dictionary copied, writable for the user.
        QFile::setPermissions(shipped(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QString error;
        QVERIFY2(AppPaths::provideDataFile(p, &error), qPrintable(error));
        QCOMPARE(read(p.dataFile), "shipped dictionary"_ba);
        QVERIFY(QFile::permissions(p.dataFile) & QFile::WriteOwner);
        QVERIFY(!QFile::exists(p.dataFile + u".part"_s));
        QCOMPARE(AppPaths::readableDataFile(p), p.dataFile);

        // Later runs keep the user's own file (surname record, word lists) even when
        // the shipped one changes with an update.
        QVERIFY(write(p.dataFile, "the user's data"));
        QFile::setPermissions(shipped(), QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(write(shipped(), "newer dictionary"));
        QVERIFY(AppPaths::provideDataFile(p, &error));
        QCOMPARE(read(p.dataFile), "the user's data"_ba);
    }

    void nothingShippedLeavesTheFileMissing()
    {
        QVERIFY(QFile::remove(shipped()));
        QStringList asked;
        const AppPaths::Places p = AppPaths::choose(exe(), m_user, answer(false, &asked));
        QString error;
        QVERIFY(AppPaths::provideDataFile(p, &error));
        QVERIFY(!QFile::exists(p.dataFile));
        QVERIFY(error.isEmpty());
    }

    void copyThatCannotBeMadeSaysWhy()
    {
        // The user's folder cannot be made: a file stands where a folder should be.
        QVERIFY(write(m_dir.filePath(u"home/.local"_s), "a file"));
        QStringList asked;
        const AppPaths::Places p = AppPaths::choose(exe(), m_user, answer(false, &asked));
        QString error;
        QVERIFY(!AppPaths::provideDataFile(p, &error));
        QVERIFY2(error.contains(m_user), qPrintable(error));
        QVERIFY(!QFile::exists(p.dataFile));
    }

    void writableCheckLooksAtTheFolder()
    {
        QVERIFY(AppPaths::isWritableFolder(m_prefix + u"/bin"_s));
        QVERIFY(!AppPaths::isWritableFolder(m_prefix + u"/none"_s));
        QVERIFY(!AppPaths::isWritableFolder(exe())); // a file is no folder
    }
};

QTEST_GUILESS_MAIN(TestAppPaths)
#include "tst_apppaths.moc"
