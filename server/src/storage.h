#pragma once

#include <string>

namespace korax::server {

// Files of a server's data directory.
std::string cataloguePath(const std::string &dataDir);
std::string schemaPath(const std::string &dataDir, const std::string &schema);
bool serverExists(const std::string &dataDir);
// Throws ORA-12154 naming the problem when dataDir holds no server.
void requireServer(const std::string &dataDir);

} // namespace korax::server
