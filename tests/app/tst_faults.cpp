// Faults a parent may meet, each tried on a real window: whatever happens, the
// stored surname, the shortlist file and data.db stay whole, every message is
// a Chinese sentence that says what to do, and the window closes.
#include "TestSupport.h"

#include "../common/DamagedFile.h"

#include "CandidateModel.h"
#include "DataFileCheck.h"
#include "Skin.h"
#include "Surname.h"
#include "UName.h"

#include <QDir>
#include <QFile>
#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QStringList rows(const QString &dataFile, const QString &sql)
{
    orv::Database db(dataFile, orv::Database::OpenMode::ReadOnly);
    return rowsOf(db, sql);
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// Makes a file or folder unwritable, also for root (tests run as root in CI,
// where permissions stop nothing): the immutable attribute stops every write,
// root's too. A user who is not root gets plain permissions. False when
// neither is possible here (a file system without attributes, as root).
bool makeUnwritable(const QString &path)
{
    if (::geteuid() == 0) {
        if (QProcess::execute(u"chattr"_s, {u"+i"_s, path}) != 0)
            return false;
    } else {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    // Only a write that really fails exercises the fault.
    QFile probe(QFileInfo(path).isDir() ? QDir(path).filePath(u"probe"_s) : path);
    return !probe.open(QIODevice::WriteOnly | QIODevice::Append);
}

void makeWritable(const QString &path)
{
    if (::geteuid() == 0)
        QProcess::execute(u"chattr"_s, {u"-i"_s, path});
    else
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

const QString Surname = u"欧阳|ōuyáng|12|14|土火|00"_s;

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_unwritable;
    QByteArray m_shortlist;

    QString dataPath() const { return m_dir->filePath(u"data.db"_s); }
    QString shortlistPath() const { return m_dir->filePath(u"orvasel.txt"_s); }

    std::unique_ptr<TFName> start(ScriptedDialogs &dialogs)
    {
        auto w = std::make_unique<TFName>(dataPath(), shortlistPath(), &dialogs);
        w->show();
        return w;
    }
    bool unwritable(const QString &path)
    {
        m_unwritable << path;
        return makeUnwritable(path);
    }
    QStringList stored() { return rows(dataPath(), u"select word,xing,Dao,strokes,wuxing,xiong from TXing"_s); }
    QStringList candidates() { return rows(dataPath(), u"select Name,Flag from tName order by id"_s); }
    QString integrity() { return rows(dataPath(), u"PRAGMA integrity_check"_s).join(u' '); }

    // Chooses the window's first candidate (a cell click, then the double click).
    static void chooseFirst(TFName &w)
    {
        w.ADOQuery2.first();
        w.suiDBGrid1CellClick();
        w.guarded([&] { w.suiDBGrid1DblClick(); });
    }
    // A double click in a copy whose list another copy replaced says so,
    // marks and shortlists nothing, and shows the list the file records now
    // (`listed` names).
    void refusesAReplacedList(TFName &w, const ScriptedDialogs &dialogs, qint64 listed)
    {
        const QString memo = w.Memo2->toPlainText();
        const QStringList fileHolds = candidates();
        w.ADOQuery2.setCurrentPosition(1);
        w.suiDBGrid1CellClick();
        w.guarded([&] { w.suiDBGrid1DblClick(); });
        QCOMPARE(dialogs.texts(u"inform"_s).size(), 1);
        QVERIFY(dialogs.texts(u"inform"_s)[0].contains(u"另一个 Orvasel 窗口"_s));
        QCOMPARE(candidates(), fileHolds);
        QCOMPARE(w.Memo2->toPlainText(), memo);
        QCOMPARE(w.ADOQuery2.rowCount(), listed);
    }
    static void generate(TFName &w, ScriptedDialogs &dialogs, const QString &surname = u"欧阳"_s)
    {
        dialogs.answers = {true};
        w.suiEdit1->setText(surname);
        w.suiButton1->click();
    }
    // Every message a parent saw is Chinese and, for the data file, names it.
    static void verifyMessages(const ScriptedDialogs &dialogs)
    {
        for (const auto &shown : dialogs.shown) {
            if (shown.kind == u"save"_s)
                continue; // a file dialog, no message
            QVERIFY2(shown.text.contains(QRegularExpression(u"[\\x{4e00}-\\x{9fff}]"_s)), qPrintable(shown.text));
            if (shown.kind == u"error"_s && !shown.detail.isEmpty() && shown.text.contains(u"数据文件"_s))
                QVERIFY2(shown.text.contains(QDir::toNativeSeparators(m_pathForMessages)), qPrintable(shown.text));
        }
    }
    static inline QString m_pathForMessages;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_pathForMessages = dataPath();
        makeDataFile(dataPath());
        orv::Database db(dataPath());
        db.exec(u"INSERT INTO tWord(Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing) VALUES"
                "('欧','ōu',1,'ou',8,'1','','0','土'),('阳','yáng',2,'yang',6,'1','男','0','火'),"
                "('明','míng',2,'ming',8,'0','','0','火'),('华','huá',2,'hua',6,'1','','0','水'),"
                "('安','ān',1,'an',6,'0','','0','土');"
                "INSERT INTO tName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong) VALUES"
                "('明安','míngān','21','mingan','火土',14,'00','',0),('华安','huáān','21','huaan','水土',12,'10','',0);"
                "INSERT INTO TXing VALUES('欧阳','ōuyáng','12','14','土火','00');"_s);
        QStringEncoder gb("GB18030");
        m_shortlist = gb(u"欧阳华\r\n"_s);
        QFile f(shortlistPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(m_shortlist);
    }
    void cleanup()
    {
        for (const QString &path : std::as_const(m_unwritable))
            makeWritable(path);
        m_unwritable.clear();
    }

    void faults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("text"); // a surname or a search text
        QTest::newRow("read-only file") << u"read-only file"_s << QString();
        QTest::newRow("read-only folder") << u"read-only folder"_s << QString();
        QTest::newRow("damaged file") << u"damaged file"_s << QString();
        QTest::newRow("busy file") << u"busy file"_s << QString();
        QTest::newRow("unwritable shortlist") << u"unwritable shortlist"_s << QString();
        for (const QString &s : {u"'"_s, u"\""_s, u";"_s, u"%"_s, u"\\"_s, u"😀"_s, u"张"_s.repeated(500)})
            QTest::addRow("surname %s", qPrintable(s.left(3))) << u"surname"_s << s;
        for (const QString &s : {u"%"_s, u"_"_s, u"\\"_s})
            QTest::addRow("search %s", qPrintable(s)) << u"search"_s << s;
    }
    void faults()
    {
        QFETCH(QString, fault);
        QFETCH(QString, text);
        const QByteArray damaged = QByteArray(1000, 'x');
        if (fault == u"read-only file"_s && !unwritable(dataPath()))
            QSKIP("no way to make a file unwritable here");
        // Where the folder cannot be made unwritable (as root on a file system
        // without attributes), a link in the journal's place that leads into
        // a folder that does not exist stops SQLite from making its journal
        // all the same: the fault a read-only folder gives (SQLITE_CANTOPEN),
        // though lock files can still be made.
        bool lockFilesMade = true;
        if (fault == u"read-only folder"_s) {
            if (unwritable(m_dir->path()))
                lockFilesMade = false;
            else
                QVERIFY(QFile::link(m_dir->filePath(u"missing/journal"_s), dataPath() + u"-journal"_s));
        }
        if (fault == u"damaged file"_s) {
            QFile f(dataPath());
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(damaged.size()));
        }
        const QByteArray before = contents(dataPath());
        if (fault == u"unwritable shortlist"_s && !unwritable(shortlistPath()))
            QSKIP("no way to make a file unwritable here");

        ScriptedDialogs dialogs;
        auto w = start(dialogs);
        const QStringList startErrors = dialogs.texts(u"error"_s);
        std::optional<orv::Database> other;

        if (fault == u"read-only file"_s || fault == u"read-only folder"_s) {
            // Told once at start, with the path; the last list is still shown.
            QCOMPARE(startErrors, QStringList{orv::readOnlyDataFileMessage(dataPath())});
            QCOMPARE(w->ADOQuery2.rowCount(), 2);
            w->Edit4->setText(u"明"_s); // browsing works
            w->suiButton2->click();
            QCOMPARE(w->ADOQuery2.rowCount(), 1);
            w->N2->trigger();
            QCOMPARE(w->ADOQuery2.rowCount(), 1);
            generate(*w, dialogs);
            chooseFirst(*w);
            QCOMPARE(dialogs.texts(u"error"_s).size(), 3); // refused, each saying why
        } else if (fault == u"damaged file"_s) {
            QCOMPARE(startErrors.size(), 1);
            QVERIFY2(startErrors[0].contains(u"损坏"_s) && startErrors[0].contains(u"orvasel-dict"_s),
                     qPrintable(startErrors[0]));
            generate(*w, dialogs);
        } else if (fault == u"busy file"_s) {
            QVERIFY(startErrors.isEmpty());
            other.emplace(dataPath());
            other->exec(u"BEGIN IMMEDIATE"_s); // another program writing, past the busy timeout
            generate(*w, dialogs);
            QCOMPARE(dialogs.texts(u"error"_s), QStringList{orv::dataFileMessage(orv::DataFileFault::Busy, dataPath())});
        } else if (fault == u"unwritable shortlist"_s) {
            chooseFirst(*w);
            QCOMPARE(dialogs.texts(u"error"_s).size(), 1);
            QCOMPARE(w->Memo2->toPlainText(), u"欧阳华\n欧阳明安\n"_s); // the memo keeps the name
            // The close offers to write again, then to save elsewhere.
            dialogs.choices = {0, 1};
            dialogs.saveFileNames = {m_dir->filePath(u"elsewhere.txt"_s)};
        } else if (fault == u"surname"_s) {
            generate(*w, dialogs, text);
            QCOMPARE(dialogs.texts(u"inform"_s), QStringList{QString::fromUtf16(orv::BadSurnameMessage)});
            QCOMPARE(w->session().surname.word, u"欧阳"_s);
            QCOMPARE(w->ADOQuery2.rowCount(), 2);
        } else if (fault == u"search"_s) {
            w->Edit4->setText(text);
            w->suiButton2->click();
            QCOMPARE(w->ADOQuery2.rowCount(), 0); // matched as it is, not as a wildcard
            QCOMPARE(dialogs.texts(u"inform"_s), QStringList{u"没有找到含有“%1”的名字。"_s.arg(text)});
        }

        QVERIFY(w->close());
        QVERIFY(!w->isVisible());
        verifyMessages(dialogs);
        if (other)
            other.reset(); // lets go: the ended run's candidates are emptied at the next start

        for (const QString &path : std::as_const(m_unwritable))
            makeWritable(path);
        QFile::remove(dataPath() + u"-journal"_s);
        if (fault == u"damaged file"_s) {
            QCOMPARE(contents(dataPath()), before); // untouched
            return;
        }
        QCOMPARE(integrity(), u"ok"_s);
        QCOMPARE(stored(), QStringList{Surname});
        if (fault == u"unwritable shortlist"_s) {
            QCOMPARE(dialogs.texts(u"choose"_s).size(), 2);
            QCOMPARE(contents(m_dir->filePath(u"elsewhere.txt"_s)),
                     QByteArray(QStringEncoder("GB18030")(u"欧阳华\r\n欧阳明安\r\n"_s)));
            QCOMPARE(contents(shortlistPath()), m_shortlist); // the old file as it was
        } else {
            QCOMPARE(contents(shortlistPath()), m_shortlist);
            QVERIFY(dialogs.texts(u"choose"_s).isEmpty());
        }
        if (fault == u"read-only file"_s || fault == u"read-only folder"_s || fault == u"busy file"_s) {
            // Nothing could be written: the candidates are left, and the next
            // start that can write empties them. A folder that took no lock
            // file keeps no trace of the ended copy: they are shown, and the
            // next close empties them.
            QCOMPARE(candidates().size(), 2);
            ScriptedDialogs again;
            auto next = start(again);
            QVERIFY(again.shown.isEmpty());
            QCOMPARE(next->ADOQuery2.rowCount(), lockFilesMade ? 0 : 2);
            QVERIFY(next->close());
            QCOMPARE(candidates(), QStringList());
        } else {
            QCOMPARE(candidates(), QStringList()); // emptied at close
        }
    }

    // Two copies on one file: closing one leaves the other's candidates, and a
    // copy whose list was replaced underneath it says so instead of choosing.
    void secondCopy()
    {
        ScriptedDialogs dialogsA, dialogsB;
        auto a = start(dialogsA);
        auto b = start(dialogsB);
        QVERIFY(b->close());
        QCOMPARE(candidates().size(), 2);
        chooseFirst(*a);
        QCOMPARE(candidates(), (QStringList{u"明安|1"_s, u"华安|0"_s}));

        // A third copy runs a generation: the table is refilled under a.
        ScriptedDialogs dialogsC;
        auto c = start(dialogsC);
        generate(*c, dialogsC);
        QVERIFY(dialogsC.texts(u"error"_s).isEmpty());
        const qint64 listed = c->ADOQuery2.rowCount();
        QVERIFY(listed > 2);
        QCOMPARE(candidates(), QStringList()); // held in memory; the old list went with its marks
        QVERIFY(c->close());
        QCOMPARE(rows(dataPath(), u"select count(*) from tRun where held"_s), QStringList{u"1"_s}); // a still runs

        refusesAReplacedList(*a, dialogsA, listed);
        QVERIFY(a->close());
        QCOMPARE(candidates(), QStringList()); // the last copy empties them
        QCOMPARE(stored(), QStringList{Surname});
        QCOMPARE(integrity(), u"ok"_s);
        verifyMessages(dialogsA);
    }

    // Two copies run lists of the same shape (one mode, one set of filters)
    // for two surnames: the first copy's double click is refused though its
    // row reads the same name and pinyin as the file's row at that place.
    void sameShapeRunOfAnotherCopy()
    {
        ScriptedDialogs dialogsA, dialogsB;
        auto a = start(dialogsA);
        auto b = start(dialogsB);
        generate(*a, dialogsA, u"欧阳"_s);
        // Hidden while the other copy runs, as a window of another process
        // would be: its grid reads nothing meanwhile.
        a->hide();
        generate(*b, dialogsB, u"华"_s);
        a->show();
        QCOMPARE(a->ADOQuery2.row(1).name, b->ADOQuery2.row(1).name); // the same shape
        refusesAReplacedList(*a, dialogsA, b->ADOQuery2.rowCount());
        QVERIFY(!b->ADOQuery2.row(1).flag);
        QCOMPARE(contents(shortlistPath()), m_shortlist);
        QVERIFY(a->close());
        QVERIFY(b->close());
    }

    // Un-choosing removes the line choosing wrote, though the surname edit
    // was retyped since (without a new run).
    void unchoosingAfterTheSurnameWasRetyped()
    {
        ScriptedDialogs dialogs;
        auto w = start(dialogs);
        generate(*w, dialogs, u"欧阳"_s);
        chooseFirst(*w);
        const QString chosen = u"欧阳"_s + w->ADOQuery2.row(0).name;
        QCOMPARE(w->Memo2->toPlainText(), u"欧阳华\n"_s + chosen + u"\n"_s);
        w->suiEdit1->setText(u"华"_s);
        chooseFirst(*w); // the same row again: un-chosen
        QVERIFY(!w->ADOQuery2.row(0).flag);
        QCOMPARE(w->Memo2->toPlainText(), u"欧阳华\n"_s);
        QCOMPARE(contents(shortlistPath()), m_shortlist);
        QVERIFY(w->close());
    }

    // A data file that opens but whose pages are damaged: the close never
    // says the file is whole, and tells how to repair it.
    void closingOnADamagedPage()
    {
        fixture::fillWordList(dataPath(), 500); // a table the window never reads
        QVERIFY(fixture::damageLastPage(dataPath()));
        ScriptedDialogs dialogs;
        auto w = start(dialogs);
        QVERIFY(w->close());
        const QStringList errors = dialogs.texts(u"error"_s);
        QVERIFY(!errors.isEmpty());
        for (const QString &e : errors)
            QVERIFY2(!e.contains(u"完整"_s) && !e.contains(u"完好"_s), qPrintable(e));
        QVERIFY2(errors.last().contains(u"损坏"_s) && errors.last().contains(u"orvasel-dict"_s), qPrintable(errors.last()));
        verifyMessages(dialogs);
    }

    // A run is held in memory: a copy starting meanwhile makes it again from
    // the file's record, with its marks; a later run of another mode in
    // another copy replaces it, and the first copy says so instead of choosing
    // and lists that run.
    void heldRunInSecondCopies()
    {
        ScriptedDialogs dialogsA, dialogsB, dialogsC;
        auto a = start(dialogsA);
        dialogsA.answers = {true};
        a->suiEdit1->setText(u"欧阳"_s);
        a->suiButton4->click();
        const qint64 held = a->ADOQuery2.rowCount();
        QVERIFY(held > 5);
        QCOMPARE(candidates(), QStringList()); // held, not written
        chooseFirst(*a);
        const QString first = a->ADOQuery2.row(0).name;
        QCOMPARE(candidates(), QStringList{first + u"|1"_s});

        auto b = start(dialogsB);
        QCOMPARE(b->ADOQuery2.mapping(), orv::CandidateView::Mapping::Held);
        QCOMPARE(b->ADOQuery2.rowCount(), held);
        QCOMPARE(b->ADOQuery2.row(0).name, first);
        QVERIFY(b->ADOQuery2.row(0).flag);
        QVERIFY(!b->ADOQuery2.row(1).flag);
        QVERIFY(b->close());
        QCOMPARE(candidates(), QStringList{first + u"|1"_s}); // a still runs

        auto c = start(dialogsC);
        generate(*c, dialogsC); // two characters by tones, held too
        QVERIFY(dialogsC.texts(u"error"_s).isEmpty());
        const qint64 listed = c->ADOQuery2.rowCount();
        QVERIFY(listed > 1 && listed != held);
        QVERIFY(c->close());
        QCOMPARE(candidates(), QStringList());

        refusesAReplacedList(*a, dialogsA, listed);
        QCOMPARE(a->ADOQuery2.row(0).name, u"华安"_s); // c's run, made again from its record
        QVERIFY(a->close());
        QCOMPARE(candidates(), QStringList()); // the last copy empties them
        QCOMPARE(rows(dataPath(), u"select count(*) from tRun"_s), QStringList{u"0"_s});
        QCOMPARE(integrity(), u"ok"_s);
        verifyMessages(dialogsA);
    }
};

ORVASEL_GUI_TEST_MAIN(TestFaults)
#include "tst_faults.moc"
