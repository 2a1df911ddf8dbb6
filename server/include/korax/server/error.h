#pragma once

#include "korax/server/export.h"

#include <stdexcept>
#include <string>

namespace korax::server {

// A server error. what() is the whole Oracle-style text, e.g.
// "ORA-00942: table or view does not exist".
class KORAX_SERVER_EXPORT Error : public std::runtime_error
{
public:
    Error(int oraCode, const std::string &message);
    int code() const { return m_code; }
    // Byte offset in the statement's text where reading it stopped; -1 when the
    // error is not about the text.
    long long offset() const { return m_offset; }
    void setOffset(long long offset) { m_offset = offset; }

private:
    int m_code;
    long long m_offset = -1;
};

} // namespace korax::server
