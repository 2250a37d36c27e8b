#pragma once

#include "GenerationFilters.h"
#include "HeldRun.h"
#include "LineNames.h"
#include "Score.h"
#include "Surname.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace orv {
class Database;
class DictionaryFacts;
} // namespace orv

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
    // Candidates listed of all the run found (once, at the end).
    std::function<void(qint64 written, qint64 total)> rowsWritten;
    // Lets the window live; called every few thousand lines or rows.
    std::function<void()> pump;
    // Read after every pump: true ends the run, keeping what it has.
    std::function<bool()> stopRequested;
};

// A given name found in the classics, with the dictionary rows (tWord IDs) it
// takes and its analysis score.
struct ClassicsName
{
    SourcedName found;
    int firstId = 0;
    int secondId = 0; // 0 for a name of one character
    int score = 0;
};

// The names the lines offer, best first: by the analysis score, then how
// naturally the name stands in its line (adjacent, a word), then the number
// of lines, then the earliest source. stopped is set when the stop callback
// ended the reading early (the names found so far are kept).
struct ClassicsNames
{
    SurnameRecord surname;
    std::vector<ClassicsName> names;
    qint64 lines = 0; // lines read
    bool stopped = false;
};

// Reads the lines of tPoem and keeps the names whose characters pass the
// request's conditions (per position, as the other modes apply them; with
// wanted elements a name must hold one). A character comes in one reading:
// its name reading when that one passes, else its first reading that does.
// Throws orv::Error when the surname is unknown or the file has no tPoem.
// facts, when given, are the dictionary's facts read before. With splitFrom
// lines or more the later half of the lines is read on a second thread.
[[nodiscard]] ClassicsNames findClassicsNames(Database &db, const ClassicsRequest &request, const Lexicon &lexicon,
                                              const ClassicsCallbacks &callbacks = {},
                                              const DictionaryFacts *facts = nullptr, qint64 splitFrom = 100000);

// The score of the request's names, as the run ranks and lists them.
[[nodiscard]] ScoreContext scoreContext(const ClassicsRequest &request, const DictionaryFacts &facts,
                                        const SurnameRecord &surname);

// The "诗词取名" run, held like the others: finds the names, stores the
// surname and the filters and empties the candidates (committed at once),
// holds the names in memory in the order found (best first), each with its
// line, and records the request in tRun so that the names can be made again
// at the next start. A stop while the lines are read keeps the names found
// so far. tName stays empty until a name is chosen.
[[nodiscard]] HeldRun HoldClassics(Database &db, const ClassicsRequest &request, const Lexicon &lexicon,
                                   const ClassicsCallbacks &callbacks = {}, const DictionaryFacts *facts = nullptr);

// The names of a recorded run made again (RestoreHeldRun's remakeList).
[[nodiscard]] CandidateStore RemakeClassics(Database &db, const RunRecord &record, const Lexicon &lexicon,
                                            const DictionaryFacts *facts = nullptr);

// The source of a name from the classics: the line, the given name and the
// number of lines offering it.
struct CandidateSource
{
    QString given;
    PoemRow line;
    int lines = 0;
};
// The source of a given name found in a line; nothing when the file's lines
// were rebuilt since and that line no longer holds the name.
[[nodiscard]] std::optional<CandidateSource> sourceOf(Database &db, const QString &given, const FoundIn &found);

} // namespace orv::classics
