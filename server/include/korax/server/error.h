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

private:
    int m_code;
};

} // namespace korax::server
