#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <optional>
#include <string>

namespace korax::test {

// What a test server holds: its log-in, and the sizes of the generated plant (none unless
// `demo`). The same generator feeds demos and benchmarks.
struct ServerOptions
{
    std::string user = "tester";
    std::string password = "tester-pw";
    std::string rolePassword = "role-pw";
    bool demo = false;
    int products = 20;
    int boxesPerProduct = 15;
    int inventories = 6;
    std::uint64_t seed = 7;
    // The generator's "today" as a day count; unset: the real date.
    std::optional<double> today = std::nullopt;

    bool operator==(const ServerOptions &) const = default;
};

// Creates a server in dataDir as the options say. Throws the server's errors.
void createServer(const QString &dataDir, const ServerOptions &options);

// A server in a temporary directory of its own, removed with the object.
class TempServer
{
public:
    explicit TempServer(const ServerOptions &options = {});
    TempServer(const TempServer &) = delete;
    TempServer &operator=(const TempServer &) = delete;

    QString dataDir() const;
    const ServerOptions &options() const { return m_options; }
    QString user() const { return QString::fromStdString(m_options.user); }
    QString password() const { return QString::fromStdString(m_options.password); }
    QString rolePassword() const { return QString::fromStdString(m_options.rolePassword); }
    // "SERVER NAME", "USER NAME" and "PASSWORD" lines of a connection's parameter list.
    QStringList loginParams() const;

private:
    QTemporaryDir m_dir;
    ServerOptions m_options;
};

// The one server a test program shares: made by the first call, removed at exit. Every call
// names the same options (a program asking for two servers is refused: std::logic_error).
const TempServer &programServer(const ServerOptions &options);

} // namespace korax::test
