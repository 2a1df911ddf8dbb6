#include "korax/server/address.h"

#include "korax/server/init.h"
#include "korax/server/session.h"
#include "korax/server/settings.h"

#include "attempts.h"
#include "backend_calls.h"
#include "numbers.h"

#include "dialect/ora_errors.h"

namespace korax::server {

namespace {

bool startsWith(const std::string &text, const char *prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// RFC 3986's unreserved characters and the folder's slashes stay; every other byte is
// percent-encoded, so that no character of the folder adds a parameter of its own.
std::string percentEncoded(const std::string &folder)
{
    static const char *hex = "0123456789ABCDEF";
    std::string out;
    for (const char ch : folder) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
            || c == '.' || c == '_' || c == '~' || c == '/') {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> setting(const std::string &address, const std::string &name)
{
    return isPostgresAddress(address) ? pg::setting(address, name) : embedded::setting(address, name);
}

void setSetting(const std::string &address, const std::string &name, const std::string &value)
{
    if (isPostgresAddress(address))
        pg::setSetting(address, name, value);
    else
        embedded::setSetting(address, name, value);
}

} // namespace

bool isPostgresAddress(const std::string &address)
{
    return startsWith(address, "postgresql://") || startsWith(address, "postgres://");
}

std::string postgresAddress(const std::string &urlOrSocketFolder)
{
    if (isPostgresAddress(urlOrSocketFolder))
        return urlOrSocketFolder;
    if (startsWith(urlOrSocketFolder, "/"))
        return "postgresql://?host=" + percentEncoded(urlOrSocketFolder);
    throw oraError(Ora::CannotResolveServer,
                   {"'" + urlOrSocketFolder + "' is neither a postgresql:// URL nor a socket folder"});
}

std::unique_ptr<Session> Session::login(const std::string &address, const std::string &user,
                                        const std::string &password)
{
    // One count of refused log-ins for the process, whichever server they aim at.
    try {
        auto session = isPostgresAddress(address) ? pg::login(address, user, password)
                                                  : embedded::login(address, user, password);
        loginAttempts().accepted();
        return session;
    } catch (const Error &error) {
        if (error.code() == int(Ora::LogonDenied))
            loginAttempts().refused();
        throw;
    }
}

void createUser(const std::string &address, const std::string &user, const std::string &password)
{
    if (isPostgresAddress(address))
        pg::createUser(address, user, password);
    else
        embedded::createUser(address, user, password);
}

void setClockOffsetDays(const std::string &address, double days)
{
    setSetting(address, "clock_offset_days", formatNumber(days));
}

double clockOffsetDays(const std::string &address)
{
    const auto v = setting(address, "clock_offset_days");
    return v ? parseNumber(*v).value_or(0.0) : 0.0;
}

void setRoleRequired(const std::string &address, bool required)
{
    setSetting(address, "role_required", required ? "1" : "0");
}

bool roleRequired(const std::string &address)
{
    return setting(address, "role_required").value_or("0") == "1";
}

} // namespace korax::server
