#pragma once

#include "CandidateView.h"
#include "Database.h"
#include "DictionaryFacts.h"
#include "Surname.h"

#include <QString>

#include <memory>
#include <optional>

class QWidget;

namespace orv {

class CopyLock;
class Dialogs;
namespace classics {
class Lexicon;
}

// What a running window shares between its controllers: the open data file,
// the candidate view over tName, the surname record of the last run, the
// surname as typed, and where dialogs go. Each controller takes it by
// reference; none reaches another's widgets.
class Session
{
public:
    Session(const QString &dataFile, const QString &shortlistFile, Dialogs *dialogs);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    [[nodiscard]] const QString &dataFile() const { return m_dataFile; }
    [[nodiscard]] const QString &shortlistFile() const { return m_shortlistFile; }

    // Not owned; a test installs its own.
    void setDialogs(Dialogs *dialogs) { m_dialogs = dialogs; }
    [[nodiscard]] Dialogs &dialogs() const { return *m_dialogs; }

    // Opens the connection on the data file (closing it first); a missing file
    // names the command that makes it.
    void openConnection();
    // Opens it when it is closed.
    void ensureOpen();

    // At start: takes this copy's lock, opens the file and tells once what
    // keeps it from being used fully (read-only, made by an older version);
    // empties candidates a copy left behind when it ended without emptying
    // them, unless another copy is running and shows them.
    void start();
    // Makes the candidates of the run the file records again (another copy
    // showed them, or a close could not empty them) and shows them through
    // the candidate view; tName's rows otherwise.
    void restoreHeldRun();
    // At the close, after the view is closed: empties the candidates unless
    // another copy shows them, closes the file and compacts it (a wait note
    // over the given widget). Every failing step says so and the close goes on.
    void finish(QWidget *waitOver);

    // The dictionary's rows and name model, read once per data file;
    // whileWaiting is called now and then while a reading begun at start is
    // still under way.
    [[nodiscard]] const DictionaryFacts &dictionary(const std::function<void()> &whileWaiting = {});
    // friso's word list the classics' names are read with, at first use.
    [[nodiscard]] const classics::Lexicon &lexicon();

    Database db;
    CandidateView candidates{&db};
    SurnameRecord surname;      // stored by the last run or restored at start
    QString typedSurname;       // the surname edit's text
    bool readOnly = false;      // the data file cannot be written: found at start, told once

private:
    QString m_dataFile;
    QString m_shortlistFile;
    Dialogs *m_dialogs;
    // This running copy's lock beside the data file.
    std::unique_ptr<CopyLock> m_copyLock;
    DictionaryFactsCache m_facts;
    std::shared_ptr<const classics::Lexicon> m_lexicon;
};

} // namespace orv
