#pragma once

#include <exception>

namespace korax::ui {

// Ends an action quietly: the guard that catches it shows nothing.
class Abort : public std::exception
{
public:
    const char *what() const noexcept override;
};

[[noreturn]] void abortSilently();

} // namespace korax::ui
