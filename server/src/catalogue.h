#pragma once

#include "sqlite_util.h"

#include <optional>
#include <string>

namespace korax::server {

// The server's own file: users and roles with Argon2id password hashes, the
// error-message table and settings. Never attached to a session's connection,
// so no SQL of a session can read the hashes.
class ServerCatalogue
{
public:
    enum class RoleCheck { Enabled, UnknownRole, WrongPassword };

    static void create(const std::string &dataDir);
    explicit ServerCatalogue(const std::string &dataDir);

    void addUser(const std::string &user, const std::string &password);
    void addRole(const std::string &role, const std::string &password);
    bool verifyUser(const std::string &user, const std::string &password);
    RoleCheck verifyRole(const std::string &role, const std::string &password);

    std::optional<std::string> errorMessage(int oraCode);
    void setErrorMessage(int oraCode, const std::string &message);

    std::optional<std::string> setting(const std::string &name);
    void setSetting(const std::string &name, const std::string &value);
    // Read again only after the catalogue changed: a statement's execution asks for it, and a
    // change by another session or by the server tool is seen at the next one.
    double clockOffsetDays();

private:
    // SQLite's count of the catalogue's changes committed by other connections.
    long long dataVersion();

    DbHandle m_db;
    StmtHandle m_dataVersion;
    long long m_clockVersion = -1;
    double m_clockOffset = 0;
};

std::string upperAscii(std::string text);

} // namespace korax::server
