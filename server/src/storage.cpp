/*
 * Names the files of a data directory and checks that they make up a server. requireServer() goes
 * from the directory to the catalogue to each schema file, and only when all are present does it
 * read their headers, so the error names the first thing that is wrong.
 */
#include "storage.h"

#include "schema.h"
#include "sqlite_util.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace korax::server {

std::string cataloguePath(const std::string &dataDir)
{
    return (std::filesystem::path(dataDir) / "catalogue.db").string();
}

std::string schemaPath(const std::string &dataDir, const std::string &schema)
{
    return (std::filesystem::path(dataDir) / (schema + ".db")).string();
}

bool serverExists(const std::string &dataDir)
{
    // With an error code the test does not throw; a path that cannot be examined counts as no
    // server.
    std::error_code ec;
    return std::filesystem::is_regular_file(cataloguePath(dataDir), ec);
}

namespace {

// A file that is there but holds no database would read as one without tables.
void requireServerFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    char header[16] = {};
    in.read(header, sizeof header);
    // A short read sets the stream's fail state, but gcount() still tells how many bytes came.
    const std::streamsize got = in.gcount();
    if (got == 0) {
        std::error_code ec;
        // No bytes can mean an unreadable file or an empty one; the size on disk tells them apart.
        if (std::filesystem::file_size(path, ec) != 0 || ec)
            throw oraError(Ora::CannotOpenFile, {"'" + path + "'", "it cannot be read"});
        throw oraError(Ora::FileVerification, {"'" + path + "'", "the file is empty"});
    }
    // The 15 characters and their terminating zero make up the 16 bytes compared.
    if (got < std::streamsize(sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0)
        throw oraError(Ora::FileVerification, {"'" + path + "'", "it is not a server file"});
}

} // namespace

void requireServer(const std::string &dataDir)
{
    std::error_code ec;
    if (dataDir.empty())
        throw oraError(Ora::CannotResolveServer, {"no server data directory given"});
    if (!std::filesystem::is_directory(dataDir, ec))
        throw oraError(Ora::CannotResolveServer, {"data directory '" + dataDir + "' does not exist"});
    if (!serverExists(dataDir))
        throw oraError(Ora::CannotResolveServer, {"no server in data directory '" + dataDir + "'"});
    for (const std::string &schema : schemaNames()) {
        if (!std::filesystem::is_regular_file(schemaPath(dataDir, schema), ec))
            throw oraError(Ora::CannotResolveServer,
                                  {"schema file of " + schema + " missing in '" + dataDir + "'"});
    }
    requireServerFile(cataloguePath(dataDir));
    for (const std::string &schema : schemaNames())
        requireServerFile(schemaPath(dataDir, schema));
}

} // namespace korax::server
