#include "runtimedir.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace korax::runtime {
namespace {

bool isPrivateFolder(const std::string &path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
           && (info.st_mode & 0777) == 0700;
}

std::string temporaryFolder()
{
    const char *tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? std::string(tmp) : std::string("/tmp");
}

} // namespace

void ensurePrivateRuntimeDir()
{
    const char *current = std::getenv("XDG_RUNTIME_DIR");
    if (current && *current)
        return;
    // One folder per user, reused from run to run; another user's or a loose one is never taken.
    const std::string path = temporaryFolder() + "/korax-runtime-" + std::to_string(::getuid());
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return;
    if (isPrivateFolder(path)) {
        ::setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
        return;
    }
    std::string unique = temporaryFolder() + "/korax-runtime-XXXXXX";
    if (::mkdtemp(unique.data()))
        ::setenv("XDG_RUNTIME_DIR", unique.c_str(), 1);
}

} // namespace korax::runtime
