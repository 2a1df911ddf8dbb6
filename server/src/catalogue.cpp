#include "catalogue.h"

#include "backend_calls.h"
#include "storage.h"

#include <sodium.h>
#include <sqlite3.h>

#include <cstring>

#include "numbers.h"

namespace korax::server {

namespace {

constexpr unsigned long long kHashPasses = 2;
constexpr std::size_t kHashMemory = 19u * 1024u * 1024u;

std::string hashPassword(const std::string &password)
{
    if (sodium_init() < 0)
        throw oraError(Ora::InternalError, {"sodium_init"});
    char hash[crypto_pwhash_STRBYTES];
    // Argon2id with 2 passes over 19 MiB: the commonly recommended baseline for
    // interactive log-ins (each log-in pays it once).
    if (crypto_pwhash_str(hash, password.data(), password.size(), kHashPasses, kHashMemory)
        != 0)
        throw oraError(Ora::OutOfMemory, {"when trying to hash a password"});
    return hash;
}

bool verifyHash(const std::string &hash, const std::string &password)
{
    if (sodium_init() < 0)
        return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string base64(const unsigned char *bytes, std::size_t size)
{
    std::string text(sodium_base64_encoded_len(size, sodium_base64_VARIANT_ORIGINAL_NO_PADDING), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, size, sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    text.resize(std::strlen(text.c_str()));
    return text;
}

// A stored hash's shape with the same cost parameters as every stored one, a random salt and
// a random digest that no password gives. It is written, not hashed: checking a password
// against it costs what checking one against a user's hash costs, and nothing more the first
// time, so a refusal's time tells no user names apart.
const std::string &unknownUserHash()
{
    static const std::string hash = [] {
        if (sodium_init() < 0)
            throw oraError(Ora::InternalError, {"sodium_init"});
        unsigned char salt[crypto_pwhash_SALTBYTES];
        unsigned char digest[32];
        randombytes_buf(salt, sizeof salt);
        randombytes_buf(digest, sizeof digest);
        const std::string written = std::string(crypto_pwhash_STRPREFIX) + "v=19$m=" + std::to_string(kHashMemory / 1024)
                                    + ",t=" + std::to_string(kHashPasses) + ",p=1$" + base64(salt, sizeof salt) + "$"
                                    + base64(digest, sizeof digest);
        // Should libsodium ever read another shape, a real hash of a random password serves.
        if (crypto_pwhash_str_needs_rehash(written.c_str(), kHashPasses, kHashMemory) == 0)
            return written;
        return hashPassword(base64(digest, sizeof digest));
    }();
    return hash;
}

std::optional<std::string> lookupHash(sqlite3 *db, const char *sql, const std::string &name)
{
    StmtHandle s = prepare(db, sql);
    bindText(s.get(), 1, upperAscii(name));
    if (!step(db, s.get()))
        return std::nullopt;
    return columnText(s.get(), 0);
}

} // namespace

std::string upperAscii(std::string text)
{
    for (char &c : text) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return text;
}

void ServerCatalogue::create(const std::string &dataDir)
{
    DbHandle db = openDatabase(cataloguePath(dataDir), true);
    exec(db.get(), "PRAGMA journal_mode=WAL;"
                   "CREATE TABLE USUARIO (NOME TEXT PRIMARY KEY, SENHA_HASH TEXT NOT NULL);"
                   "CREATE TABLE PAPEL (NOME TEXT PRIMARY KEY, SENHA_HASH TEXT NOT NULL);"
                   "CREATE TABLE MENSAGEM_ERRO (CODIGO INTEGER PRIMARY KEY, MENSAGEM TEXT NOT NULL);"
                   "CREATE TABLE CONFIGURACAO (NOME TEXT PRIMARY KEY, VALOR TEXT);");
}

ServerCatalogue::ServerCatalogue(const std::string &dataDir)
    : m_db(openDatabase(cataloguePath(dataDir), false))
{
}

void ServerCatalogue::addUser(const std::string &user, const std::string &password)
{
    if (user.empty() || password.empty())
        throw oraError(Ora::MissingUserOrPassword);
    if (lookupHash(m_db.get(), "SELECT SENHA_HASH FROM USUARIO WHERE NOME = ?1", user))
        throw oraError(Ora::NameConflict, {upperAscii(user)});
    StmtHandle s = prepare(m_db.get(), "INSERT INTO USUARIO (NOME, SENHA_HASH) VALUES (?1, ?2)");
    bindText(s.get(), 1, upperAscii(user));
    bindText(s.get(), 2, hashPassword(password));
    step(m_db.get(), s.get());
}

void ServerCatalogue::addRole(const std::string &role, const std::string &password)
{
    if (role.empty() || password.empty())
        throw oraError(Ora::MissingUserOrPassword);
    StmtHandle s = prepare(m_db.get(),
                           "INSERT OR REPLACE INTO PAPEL (NOME, SENHA_HASH) VALUES (?1, ?2)");
    bindText(s.get(), 1, upperAscii(role));
    bindText(s.get(), 2, hashPassword(password));
    step(m_db.get(), s.get());
}

bool ServerCatalogue::verifyUser(const std::string &user, const std::string &password)
{
    const auto hash = lookupHash(m_db.get(), "SELECT SENHA_HASH FROM USUARIO WHERE NOME = ?1", user);
    if (!hash) {
        // An unknown user costs the same hash as a known one: the time of a
        // refusal tells no user names apart.
        verifyHash(unknownUserHash(), password);
        return false;
    }
    return verifyHash(*hash, password);
}

ServerCatalogue::RoleCheck ServerCatalogue::verifyRole(const std::string &role,
                                                       const std::string &password)
{
    const auto hash = lookupHash(m_db.get(), "SELECT SENHA_HASH FROM PAPEL WHERE NOME = ?1", role);
    if (!hash)
        return RoleCheck::UnknownRole;
    return verifyHash(*hash, password) ? RoleCheck::Enabled : RoleCheck::WrongPassword;
}

std::optional<std::string> ServerCatalogue::errorMessage(int oraCode)
{
    StmtHandle s = prepare(m_db.get(), "SELECT MENSAGEM FROM MENSAGEM_ERRO WHERE CODIGO = ?1");
    sqlite3_bind_int(s.get(), 1, oraCode);
    if (!step(m_db.get(), s.get()))
        return std::nullopt;
    return columnText(s.get(), 0);
}

void ServerCatalogue::setErrorMessage(int oraCode, const std::string &message)
{
    StmtHandle s = prepare(m_db.get(),
                           "INSERT OR REPLACE INTO MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES (?1, ?2)");
    sqlite3_bind_int(s.get(), 1, oraCode);
    bindText(s.get(), 2, message);
    step(m_db.get(), s.get());
}

std::optional<std::string> ServerCatalogue::setting(const std::string &name)
{
    StmtHandle s = prepare(m_db.get(), "SELECT VALOR FROM CONFIGURACAO WHERE NOME = ?1");
    bindText(s.get(), 1, name);
    if (!step(m_db.get(), s.get()))
        return std::nullopt;
    return columnText(s.get(), 0);
}

void ServerCatalogue::setSetting(const std::string &name, const std::string &value)
{
    StmtHandle s = prepare(m_db.get(),
                           "INSERT OR REPLACE INTO CONFIGURACAO (NOME, VALOR) VALUES (?1, ?2)");
    bindText(s.get(), 1, name);
    bindText(s.get(), 2, value);
    step(m_db.get(), s.get());
}

double ServerCatalogue::clockOffsetDays()
{
    const auto v = setting("clock_offset_days");
    return v ? parseNumber(*v).value_or(0.0) : 0.0;
}

std::optional<std::string> embedded::setting(const std::string &dataDir, const std::string &name)
{
    requireServer(dataDir);
    return ServerCatalogue(dataDir).setting(name);
}

void embedded::setSetting(const std::string &dataDir, const std::string &name, const std::string &value)
{
    requireServer(dataDir);
    ServerCatalogue(dataDir).setSetting(name, value);
}

} // namespace korax::server
