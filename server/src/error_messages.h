#pragma once

#include "dialect/ora_errors.h"

#include <utility>
#include <vector>

namespace korax::server {

// The server's table of known Oracle codes and the Portuguese message shown for each.
const std::vector<std::pair<Ora, const char *>> &knownErrorMessages();

} // namespace korax::server
