#pragma once

#include "korax/server/export.h"

#include <cstdint>
#include <string>

namespace korax::server {

struct InitOptions
{
    std::string dataDir;
    // A PostgreSQL server in place of the data directory: a "postgresql://user@host:port/db"
    // URL or the folder of its Unix socket. The URL's user owns what init creates there.
    std::string server;
    std::string user;          // created with this password (Argon2id hash stored)
    std::string password;
    std::string rolePassword;  // password of the role KORAX_USER
    bool demo = false;         // fill with generated plant data
    int products = 60;
    int boxesPerProduct = 40;  // average boxes per product (about half of them have left stock)
    int inventories = 8;
    std::uint64_t seed = 1;
    int singleWarehouse = 0;   // see DemoOptions
    double today = 0;          // see DemoOptions
};

// Creates the data directory with its schema files and catalogue. An existing
// server in the directory is an error (nothing is overwritten). With `server` set, creates
// the schemas, routines, role and users in that PostgreSQL database instead, all or nothing;
// a database that holds them already is an error.
KORAX_SERVER_EXPORT void initServer(const InitOptions &options);

// How the plant's tables keep their values: a server made with another version is refused at
// log-in (ORA-01122) and must be made again.
KORAX_SERVER_EXPORT int storageVersion();

// Adds a user to an existing server (see address.h; on PostgreSQL a login role, added as
// the URL's user). Existing user: ORA-01920.
KORAX_SERVER_EXPORT void createUser(const std::string &address, const std::string &user,
                                    const std::string &password);

} // namespace korax::server
