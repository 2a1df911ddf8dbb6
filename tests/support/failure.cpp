#include "failure.h"

#include <exception>

namespace korax::test {

std::string failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &error) {
        return error.what();
    }
    return "(no error)";
}

} // namespace korax::test
