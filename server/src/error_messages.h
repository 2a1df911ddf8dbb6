#pragma once

#include <utility>
#include <vector>

namespace korax::server {

// The server's table of known Oracle codes and the Portuguese message shown for each.
const std::vector<std::pair<int, const char *>> &knownErrorMessages();

} // namespace korax::server
