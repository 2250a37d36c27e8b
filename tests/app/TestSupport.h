#pragma once

// Shared by the window's tests: dialogs answered by the test, a data file made
// in a temp dir, and a main() that sets up Qt WebEngine as the program does.

#include "../common/QueryText.h"
#include "Database.h"
#include "Dialogs.h"
#include "Schema.h"
#include "UName.h"
#include "WebAddresses.h"

#include <QApplication>
#include <QStringList>
#include <QTest>

#include <deque>
#include <memory>

// Records every dialog and answers questions from a queue (No when it is empty).
class ScriptedDialogs : public orv::Dialogs
{
public:
    struct Shown
    {
        QString kind, text, caption, detail;
    };
    std::deque<bool> answers;
    std::deque<int> choices;   // answers to choose(); -1 (closed) when empty
    QStringList saveFileNames; // answers to saveFileName(), in order; none when empty
    QList<Shown> shown;

    bool confirm(const QString &text, const QString &caption) override
    {
        shown.append({QStringLiteral("confirm"), text, caption, {}});
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void inform(const QString &text) override { shown.append({QStringLiteral("inform"), text, orv::appTitle(), {}}); }
    void showError(const QString &text) override
    {
        shown.append({QStringLiteral("error"), orv::errorDisplayText(text), orv::appTitle(), {}});
    }
    // Told in our own words, with the lower layer's text as detail: shown as an error.
    void showProblem(const QString &text, const QString &detail) override
    {
        shown.append({QStringLiteral("error"), text, orv::appTitle(), detail});
    }
    int choose(const QString &text, const QString &detail, const QStringList &options) override
    {
        shown.append({QStringLiteral("choose"), text, options.join(u'|'), detail});
        if (choices.empty())
            return -1;
        const int answer = choices.front();
        choices.pop_front();
        return answer;
    }
    QString saveFileName(const QString &caption, const QString &suggested) override
    {
        shown.append({QStringLiteral("save"), suggested, caption, {}});
        return saveFileNames.isEmpty() ? QString() : saveFileNames.takeFirst();
    }
    [[nodiscard]] QStringList details(const QString &kind) const
    {
        QStringList out;
        for (const Shown &s : shown)
            if (s.kind == kind)
                out << s.detail;
        return out;
    }
    [[nodiscard]] QStringList texts(const QString &kind) const
    {
        QStringList out;
        for (const Shown &s : shown)
            if (s.kind == kind)
                out << s.text;
        return out;
    }
};

// A data file with every table and no rows, ready for a test's own fixture rows.
inline void makeDataFile(const QString &path)
{
    orv::Database db(path, orv::Database::OpenMode::Create);
    orv::Schema::createMissingTables(db);
}

// Six dictionary rows and the stored surname 丹 for a quick run: in rank order
// 安 an1, 华 hua2, 明 ming2, 欧 ou1, 死 si3 (inauspicious), 阳 yang2.
inline void addSmallDictionary(orv::Database &db)
{
    using namespace Qt::StringLiterals;
    db.exec(u"INSERT INTO tWord(Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing) VALUES"
            "('欧','ōu',1,'ou',8,'1','','0','土'),('阳','yáng',2,'yang',6,'1','男','0','火'),"
            "('明','míng',2,'ming',8,'0','','0','火'),('华','huá',2,'hua',6,'1','','0','水'),"
            "('安','ān',1,'an',6,'0','','0','土'),('死','sǐ',3,'si',6,'0','','1','金');"
            "INSERT INTO TXing VALUES('丹','dān','1','4','火','0');"_s);
}

// Three candidates in (Name, py) order — 丁, 七 (chosen), 七万 (mark 2) —
// and the dictionary rows their details read (万 in two readings).
inline void addThreeCandidates(orv::Database &db)
{
    using namespace Qt::StringLiterals;
    db.exec(u"INSERT INTO tWord(Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing,remark) VALUES"
            "('七','qī',1,'qi',2,'0','','0','金','seven'),('万','wàn',4,'wan',3,'0','','0','水','many'),"
            "('万','mò',4,'mo',3,'1','','0','水','surname')"_s);
    db.exec(u"INSERT INTO tName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,Flag) VALUES"
            "('丁','dīng','1','ding','火',2,'0','',0,0),('七','qī','1','qi','金',2,'0','',0,1),"
            "('七万','qīwàn','14','qiwan','金水',5,'00','',2,0)"_s);
}

// The first column of every row a statement gives on the data file, as text.
inline QStringList firstColumn(const QString &dataFile, const QString &sql)
{
    orv::Database db(dataFile);
    return firstColumnOf(db, sql);
}

// A window on the test's files, shown.
inline std::unique_ptr<TFName> startWindow(const QString &dataFile, const QString &shortlistFile,
                                           orv::Dialogs *dialogs)
{
    auto w = std::make_unique<TFName>(dataFile, shortlistFile, dialogs);
    w->show();
    return w;
}

// Windows are closed, then kept till the end: deleting a shown window whose
// web pages have started crashes Qt WebEngine 6.4 now and then (in
// WebContentsAdapter::initialize, from QWidgetPrivate::reparentFocusWidgets).
struct ParkingCloser
{
    static inline QList<TFName *> parked;
    void operator()(TFName *w) const
    {
        w->close();
        w->hide();
        parked << w;
    }
};
using ParkedWindow = std::unique_ptr<TFName, ParkingCloser>;

// A window on the test's files, of the given size (else its own), shown and
// exposed; null when it never shows.
inline ParkedWindow startParkedWindow(const QString &dataFile, const QString &shortlistFile, orv::Dialogs *dialogs,
                                      QSize size = {})
{
    ParkedWindow w(new TFName(dataFile, shortlistFile, dialogs));
    if (size.isValid())
        w->resize(size);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    return w;
}

#define ORVASEL_GUI_TEST_MAIN(TestClass)                                                                          \
    int main(int argc, char **argv)                                                                               \
    {                                                                                                             \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                                               \
        QApplication app(argc, argv);                                                                             \
        QApplication::setApplicationName(orv::appTitle());                                                        \
        /* No window test reaches the internet: every web address goes to a port the engine refuses at once. */ \
        orv::WebAddresses::overrideAllBases(QStringLiteral("http://127.0.0.1:9"));                                \
        TestClass test;                                                                                           \
        return QTest::qExec(&test, argc, argv);                                                                   \
    }
