#include "server_fixture.h"

#include <filesizelimit.h>

#include <QDir>
#include <QFile>

#include <korax/server/error.h>
#include <korax/server/init.h>

#include <filesystem>
#include <sqlite3.h>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace korax::server::test {
namespace {

mode_t modeOf(const std::string &path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

class StorageFaults : public ServerFixture
{
};

TEST_F(StorageFaults, theDataDirectoryAndEveryFileArePrivateWhateverTheUmask)
{
    const mode_t old = umask(0);
    createServer();
    {
        auto session = login();
        run(*session, "insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values (1, 'A')");
        umask(old);
        EXPECT_EQ(modeOf(dataDir()), mode_t(0700));
        int files = 0;
        for (const auto &entry : std::filesystem::directory_iterator(dataDir())) {
            EXPECT_EQ(modeOf(entry.path().string()), mode_t(0600)) << entry.path();
            ++files;
        }
        EXPECT_GE(files, 12);  // six databases with their -wal and -shm files
    }
}

TEST_F(StorageFaults, anExistingFolderOthersCanUseIsRefused)
{
    std::filesystem::create_directories(dataDir());
    std::filesystem::permissions(dataDir(), std::filesystem::perms(0755));
    const std::string failure = failureOf([&] { createServer(); });
    EXPECT_NE(failure.find("chmod 700"), std::string::npos) << failure;
    std::filesystem::permissions(dataDir(), std::filesystem::perms(0700));
    createServer();
    EXPECT_EQ(modeOf(dataDir()), mode_t(0700));
}

TEST_F(StorageFaults, aSchemaFileRemovedOrReplacedUnderAnUpdateIsNoSuccess)
{
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "removed");
        std::filesystem::remove_all(dataDir());
        createServer(true, 4, 3, 2);
        auto session = login();
        auto update = session->prepare("update korax_ven.produto set descricao = 'x'");
        const std::string file = dataDir() + "/korax_ven.db";
        std::filesystem::rename(file, file + ".old");
        if (replace)
            std::filesystem::copy_file(file + ".old", file);
        const std::string failure = failureOf([&] { update->execute(); });
        EXPECT_EQ(failure.rfind("ORA-01116: error in opening database file '" + file + "': the file was "
                                    + (replace ? "replaced" : "removed"),
                                0),
                  0u)
            << failure;
    }
}

// A server whose catalogue holds no storage version (made before versions were kept) or
// another one keeps its values otherwise: refused at log-in, with what to do.
TEST_F(StorageFaults, aServerMadeByAnEarlierVersionIsRefusedAtLogIn)
{
    createServer();
    const std::string catalogue = dataDir() + "/catalogue.db";
    for (const char *change : {"UPDATE CONFIGURACAO SET VALOR = '1' WHERE NOME = 'storage_version'",
                               "UPDATE CONFIGURACAO SET VALOR = '2' WHERE NOME = 'storage_version'",
                               "DELETE FROM CONFIGURACAO WHERE NOME = 'storage_version'"}) {
        SCOPED_TRACE(change);
        {
            sqlite3 *db = nullptr;
            ASSERT_EQ(sqlite3_open(catalogue.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, change, nullptr, nullptr, nullptr), SQLITE_OK);
            EXPECT_EQ(sqlite3_changes(db), 1);
            sqlite3_close(db);
        }
        EXPECT_EQ(failureOf([&] { login(); }),
                  "ORA-01122: database file '" + catalogue
                      + "' failed verification check: the server was made by an earlier version of korax-server,"
                        " which keeps its values otherwise; make it again with korax-server init (a new folder or"
                        " database)");
    }
}

TEST_F(StorageFaults, anEmptyOrForeignSchemaFileIsNamedAtLogIn)
{
    createServer();
    const std::string file = dataDir() + "/korax_mat.db";
    std::filesystem::remove(file + "-wal");
    std::filesystem::remove(file + "-shm");
    std::filesystem::resize_file(file, 0);
    EXPECT_EQ(failureOf([&] { login(); }),
              "ORA-01122: database file '" + file + "' failed verification check: the file is empty");
    {
        QFile f(QString::fromStdString(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no database at all");
    }
    EXPECT_EQ(failureOf([&] { login(); }),
              "ORA-01122: database file '" + file + "' failed verification check: it is not a server file");
}

TEST_F(StorageFaults, aFullDiskIsNamedWithTheFolderAndKeepsWhatWasThere)
{
    createServer();
    auto session = login();
    // long findings fill the disk fast: DESCRICAO_ERRO is a VARCHAR2(4000)
    const auto pending = [](int id, const std::string &finding) {
        return "insert into korax_fis.contabilizacao_pendente (id_contabilizacao_pendente, codigo_empresa, data,"
               " chave, especie, documento, descricao_erro) values ("
               + std::to_string(id) + ", 1, sysdate, " + std::to_string(id) + ", 'NF', 'D', " + finding + ")";
    };
    run(*session, pending(1, "'A'"));
    std::string failure;
    {
        const korax::test::FileSizeLimit limit(
            std::filesystem::file_size(dataDir() + "/korax_fis.db-wal") + 64 * 1024);
        failure = failureOf([&] {
                for (int i = 2; i < 200; ++i)
                    run(*session, pending(i, "rpad('x', 3000, 'x')"));
            });
    }
    EXPECT_EQ(failure.rfind("ORA-01114: IO error", 0), 0u) << failure;
    EXPECT_NE(failure.find("'" + dataDir() + "'"), std::string::npos) << failure;
    EXPECT_GE(run(*session, "select count(*) from korax_fis.contabilizacao_pendente").at(0).at(0).asInteger(), 1);
}

} // namespace
} // namespace korax::server::test
