#pragma once

#include "Generator.h"
#include "StoreCandidates.h"

#include <functional>
#include <memory>

namespace orv {

class Database;
class DictionaryFacts;

struct HeldRun
{
    GenerationResult result;
    std::shared_ptr<StoreCandidates> candidates;
};

// A run that holds its candidates in memory (any combination, and one or two
// characters by tones): begins as every run does (surname and filters stored, candidates emptied), lays the
// candidates down in a store, and records the request in tRun (committed at
// once) so that a copy starting meanwhile can make them again. tName stays
// empty until a name is chosen. A stop or a failure before the record leaves
// the file as a run that found nothing.
[[nodiscard]] HeldRun HoldCandidates(Database &db, const GenerationRequest &request,
                                     const GenerationCallbacks &callbacks = {},
                                     const DictionaryFacts *facts = nullptr);

// What tRun records of a held run: enough to make it again.
struct RunRecord
{
    qint64 token = 0;
    GenerationRequest request; // its mode and tones; the surname and filters are stored apart
    bool fromClassics = false; // names from the classics: the book and the characters too
    QString book;              // empty: every book
    int characters = 0;        // 1 or 2; 0: both
};

// Records a held run in tRun (committed at once), replacing the last
// record. A file from before held runs has no tRun and records nothing.
void RecordHeldRun(Database &db, const RunRecord &record);

// Marks the candidates tName keeps as chosen (see HeldRun.cpp).
void RestoreChosen(Database &db, StoreCandidates &held);

// Makes a list's candidates again from their record (names from the
// classics, which the store cannot read by itself).
using RemakeList = std::function<CandidateStore(Database &, const RunRecord &)>;

// The held run the file records, made again from its request with the chosen
// names tName keeps; null when the file records none, or records names from
// the classics and remakeList is not given. facts, when given, is asked for
// the dictionary's facts when there is a run to make.
[[nodiscard]] std::shared_ptr<StoreCandidates>
RestoreHeldRun(Database &db, const std::function<const DictionaryFacts &()> &facts = {},
               const RemakeList &remakeList = {});

} // namespace orv
