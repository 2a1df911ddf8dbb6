// korax::server::Error lives here by agreement with the engine (one definition).
#include "korax/server/error.h"

#include <cstdio>

namespace korax::server {

namespace {

std::string oracleText(int code, const std::string &message)
{
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", code);
    return prefix + message;
}

} // namespace

Error::Error(int oraCode, const std::string &message) : std::runtime_error(oracleText(oraCode, message)), m_code(oraCode)
{
}

} // namespace korax::server
