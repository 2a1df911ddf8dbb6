#pragma once

#include <stdexcept>

// A command line that cannot be used; what() tells the user why.
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
