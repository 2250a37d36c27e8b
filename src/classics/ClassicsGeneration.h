#pragma once

#include "GenerationFilters.h"
#include "LineNames.h"
#include "Surname.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace orv {
class Database;
}

namespace orv::classics {

// What a parent asks of names taken from the classics: the same conditions on
// the characters as the other generation modes, and the book to read.
struct ClassicsRequest
{
    QString surname;
    ExclusionBoxes exclusion{};
    bool nameReadingsOnly = true;
    GenerationFilters filters;
    bool fiveGridsInScore = false;
    QString book;       // one book of bookOrder(); empty: every book
    int characters = 0; // names of 1 or 2 characters; 0: both
};

// All optional; they run on the caller's thread between lines or rows.
struct ClassicsCallbacks
{
    std::function<void(const SurnameRecord &)> surnameResolved;
    // A book's lines are being read.
    std::function<void(const QString &book)> bookStarted;
    // Lines read of all the lines to read.
    std::function<void(qint64 read, qint64 total)> linesRead;
    // Candidates written of all the run found.
    std::function<void(qint64 written, qint64 total)> rowsWritten;
    // Lets the window live; called every few thousand lines or rows.
    std::function<void()> pump;
    // Read after every pump: true ends the run, keeping what it has.
    std::function<bool()> stopRequested;
};

// A given name found in the classics, with the dictionary rows (tWord IDs) it
// takes, its analysis score and the order key of the names grid.
struct ClassicsName
{
    SourcedName found;
    int firstId = 0;
    int secondId = 0; // 0 for a name of one character
    int score = 0;
    qint64 pyKey = 0;
};

// The names the lines offer, best first: by the analysis score, then how
// naturally the name stands in its line (adjacent, a word), then the number
// of lines, then the earliest source. stopped is set when the stop callback
// ended the reading early (the names found so far are kept).
struct ClassicsNames
{
    SurnameRecord surname;
    QList<ClassicsName> names;
    qint64 lines = 0; // lines read
    bool stopped = false;
};

// Reads the lines of tPoem and keeps the names whose characters pass the
// request's conditions (per position, as the other modes apply them; with
// wanted elements a name must hold one). A character comes in one reading:
// its name reading when that one passes, else its first reading that does.
// Throws orv::Error when the surname is unknown or the file has no tPoem.
[[nodiscard]] ClassicsNames findClassicsNames(Database &db, const ClassicsRequest &request, const Lexicon &lexicon,
                                              const ClassicsCallbacks &callbacks = {});

struct ClassicsResult
{
    SurnameRecord surname;
    qint64 rows = 0;  // candidates written
    qint64 lines = 0; // lines read
    bool stopped = false;
};

// The "诗词取名" run: finds the names, stores the surname and the filters and
// empties the candidates (committed at once), then writes the names to tName
// best first, each with its source in tNameSource, in one transaction
// committed at the end or at a stop. A stop while the lines are read writes
// all the names found so far; one while the rows are written keeps those
// written.
ClassicsResult GenerateFromClassics(Database &db, const ClassicsRequest &request, const Lexicon &lexicon,
                                    const ClassicsCallbacks &callbacks = {});

// The source of a candidate the run wrote: the line, the given name and the
// number of lines offering it; nothing for a row without one (another mode's
// row, or a row of a later run that reused the id).
struct CandidateSource
{
    QString given;
    PoemRow line;
    int lines = 0;
};
[[nodiscard]] std::optional<CandidateSource> candidateSource(Database &db, qint64 candidateId);

} // namespace orv::classics
