#pragma once

#include <stdexcept>

namespace korax::office {

// A file that could not be written, or an office application that could not be started or
// refused a call. what() is the reason in plain words.
class OfficeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace korax::office
