#pragma once

struct sqlite3;

namespace orv {

class DictionaryFacts;
class ScoreContext;

// Registers name_score(id1, id2) on the connection: the score of the given
// name made of the tWord rows id1 and id2 (id2 NULL for a one-character
// name) under the context, or NULL for an unknown ID. The function keeps its
// own copy of the context and of the per-character values, so neither
// argument needs to outlive the call; registering again replaces it.
void registerScoreFunction(sqlite3 *db, const ScoreContext &context, const DictionaryFacts &facts);

} // namespace orv
