#include "korax/server/init.h"

#include "korax/server/demo.h"

#include "backend_calls.h"
#include "catalogue.h"
#include "demo_generator.h"
#include "error_messages.h"
#include "pg/pg_init.h"
#include "schema.h"
#include "sqlite_util.h"
#include "storage.h"

#include <filesystem>

namespace korax::server {

namespace {

constexpr const char *kRole = "KORAX_USER";

void createSchemaFile(const std::string &dataDir, const std::string &schema)
{
    DbHandle db = openDatabase(schemaPath(dataDir, schema), true);
    exec(db.get(), "PRAGMA journal_mode=WAL");
    exec(db.get(), "BEGIN");
    for (const std::string &ddl : schemaTables(schema))
        exec(db.get(), ddl);
    exec(db.get(), "COMMIT");
}

void createIndexes(const std::string &dataDir)
{
    for (const std::string &schema : schemaNames()) {
        DbHandle db = openDatabase(":memory:", true);
        StmtHandle attach = prepare(db.get(), "ATTACH DATABASE ?1 AS " + schema);
        bindText(attach.get(), 1, schemaPath(dataDir, schema));
        step(db.get(), attach.get());
        for (const IndexDefinition &index : schemaIndexes(schema))
            exec(db.get(), createIndexSql(schema, index));
    }
}

// Removes what a failed initialisation wrote, never anything else.
void removeServerFiles(const std::string &dataDir)
{
    std::error_code ec;
    std::vector<std::string> files{cataloguePath(dataDir)};
    for (const std::string &schema : schemaNames())
        files.push_back(schemaPath(dataDir, schema));
    for (const std::string &f : files) {
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(f + suffix, ec);
    }
}

} // namespace

void initServer(const InitOptions &options)
{
    if (!options.server.empty()) {
        if (!options.dataDir.empty())
            throw oraError(Ora::CreateDatabaseFailed, {"give a data directory or a server, not both"});
        initPgServer(options);
        return;
    }
    if (options.dataDir.empty())
        throw oraError(Ora::CreateDatabaseFailed, {"no data directory given"});
    if (options.user.empty() || options.password.empty())
        throw oraError(Ora::MissingUserOrPassword, {"a user and its password are required"});
    if (options.rolePassword.empty())
        throw oraError(Ora::MissingUserOrPassword, {"the password of role KORAX_USER is required"});
    if (serverExists(options.dataDir))
        throw oraError(Ora::CreateDatabaseFailed, {"a server already exists in '" + options.dataDir + "'"});
    std::error_code ec;
    for (const std::string &schema : schemaNames()) {
        if (std::filesystem::exists(schemaPath(options.dataDir, schema), ec))
            throw oraError(Ora::CreateDatabaseFailed,
                           {"'" + schemaPath(options.dataDir, schema) + "' already exists"});
    }
    // The catalogue holds password hashes: the directory is its owner's only. A folder
    // made here is made private; one that was there must be private already.
    const bool created = std::filesystem::create_directories(options.dataDir, ec);
    if (ec)
        throw oraError(Ora::CreateDatabaseFailed, {"cannot create '" + options.dataDir + "': " + ec.message()});
    if (created) {
        std::filesystem::permissions(options.dataDir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
        if (ec)
            throw oraError(Ora::CreateDatabaseFailed,
                           {"cannot make '" + options.dataDir + "' private: " + ec.message()});
    } else {
        using std::filesystem::perms;
        const perms mode = std::filesystem::status(options.dataDir, ec).permissions();
        if (ec || (mode & (perms::group_all | perms::others_all)) != perms::none)
            throw oraError(Ora::CreateDatabaseFailed,
                           {"'" + options.dataDir
                            + "' can be used by other users; give a new folder or make this one private (chmod 700)"});
    }

    try {
        for (const std::string &schema : schemaNames())
            createSchemaFile(options.dataDir, schema);
        ServerCatalogue::create(options.dataDir);
        {
            ServerCatalogue catalogue(options.dataDir);
            catalogue.addUser(options.user, options.password);
            catalogue.addRole(kRole, options.rolePassword);
            for (const auto &[code, message] : knownErrorMessages())
                catalogue.setErrorMessage(static_cast<int>(code), message);
            catalogue.setSetting("clock_offset_days", "0");
            catalogue.setSetting("storage_version", std::to_string(kStorageVersion));
        }
        if (options.demo) {
            generateDemoData(options.dataDir, demo::demoOptionsOf(options));
        } else {
            createIndexes(options.dataDir);
        }
    } catch (...) {
        removeServerFiles(options.dataDir);
        throw;
    }
}

void embedded::createUser(const std::string &dataDir, const std::string &user, const std::string &password)
{
    requireServer(dataDir);
    ServerCatalogue(dataDir).addUser(user, password);
}

} // namespace korax::server
