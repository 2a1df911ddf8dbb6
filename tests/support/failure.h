#pragma once

#include <functional>
#include <string>

namespace korax::test {

// The message of the std::exception an action throws, or "(no error)" when it runs through.
std::string failureOf(const std::function<void()> &action);

} // namespace korax::test
