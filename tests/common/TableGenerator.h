#pragma once

#include "Generator.h"

namespace orv {

class Database;

// One generation run written into tName, as the window's statements once
// wrote it: look up and store the surname (and the filters) and empty tName
// (committed at once), then fill tName for the mode in one write transaction
// committed at the end or at a stop. Any failure other than a failing
// candidate statement is thrown after the rows inserted so far have been
// committed. The second tone box is read again before every first character.
GenerationResult Generate(Database &db, const GenerationRequest &request, const GenerationCallbacks &callbacks = {});

} // namespace orv
