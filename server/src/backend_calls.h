#pragma once

#include "korax/server/session.h"

#include <memory>
#include <optional>
#include <string>

// What each engine does behind the calls that take a server's address (address.cpp chooses).

namespace korax::server::embedded {

std::unique_ptr<Session> login(const std::string &dataDir, const std::string &user,
                               const std::string &password);
void createUser(const std::string &dataDir, const std::string &user, const std::string &password);
std::optional<std::string> setting(const std::string &dataDir, const std::string &name);
void setSetting(const std::string &dataDir, const std::string &name, const std::string &value);

} // namespace korax::server::embedded

namespace korax::server::pg {

// An empty user logs in as the URL's own.
std::unique_ptr<Session> login(const std::string &server, const std::string &user,
                               const std::string &password);
// As the server's owner (the URL's user), in one transaction.
void createUser(const std::string &server, const std::string &user, const std::string &password);
std::optional<std::string> setting(const std::string &server, const std::string &name);
void setSetting(const std::string &server, const std::string &name, const std::string &value);

} // namespace korax::server::pg
