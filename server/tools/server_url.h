#pragma once

#include <string>

namespace korax::server::tool {

// Whether a libpq URL (scheme://[user[:password]@][hosts][/database][?name=value&...])
// carries a password, in its authority or as a "password" parameter. Passwords come from
// their own options or the environment: a URL is shown in messages and process lists.
bool urlHoldsPassword(const std::string &url);

} // namespace korax::server::tool
