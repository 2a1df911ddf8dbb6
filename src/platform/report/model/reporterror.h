#pragma once

#include <stdexcept>

namespace korax::report {

// A report that cannot be laid out, drawn or written: a field the data does not have, a font
// no file draws, a page the report does not have, a file that cannot be written. what() is
// the reason in plain words.
class ReportError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace korax::report
