#include "storage.h"

#include "schema.h"
#include "sqlite_util.h"

#include <filesystem>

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
    std::error_code ec;
    return std::filesystem::is_regular_file(cataloguePath(dataDir), ec);
}

void requireServer(const std::string &dataDir)
{
    std::error_code ec;
    if (dataDir.empty())
        throw oraError(12154, "TNS:could not resolve the connect identifier specified"
                              " (no server data directory given)");
    if (!std::filesystem::is_directory(dataDir, ec))
        throw oraError(12154, "TNS:could not resolve the connect identifier specified"
                              " (data directory '" + dataDir + "' does not exist)");
    if (!serverExists(dataDir))
        throw oraError(12154, "TNS:could not resolve the connect identifier specified"
                              " (no server in data directory '" + dataDir + "')");
    for (const std::string &schema : schemaNames()) {
        if (!std::filesystem::is_regular_file(schemaPath(dataDir, schema), ec))
            throw oraError(12154, "TNS:could not resolve the connect identifier specified"
                                  " (schema file of " + schema + " missing in '" + dataDir + "')");
    }
}

} // namespace korax::server
