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

// The held run the file records, made again from its request with the chosen
// names tName keeps; null when the file records none. facts, when given, is
// asked for the dictionary's facts when there is a run to make.
[[nodiscard]] std::shared_ptr<StoreCandidates>
RestoreHeldRun(Database &db, const std::function<const DictionaryFacts &()> &facts = {});

} // namespace orv
