#include "pg_fixture.h"

#include "statements.h"

#include <korax/server/init.h>
#include <korax/server/session.h>

#include <sqlite3.h>

#include <QDir>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>
#include <set>

namespace korax::server::test {
namespace {

const char *const kSchemas[] = {"korax", "korax_pcp", "korax_mat", "korax_ven", "korax_fis"};

struct ColumnInfo
{
    std::string name;
    std::string type; // as PostgreSQL names it
    bool notNull;
    bool operator==(const ColumnInfo &o) const
    {
        return name == o.name && type == o.type && notNull == o.notNull;
    }
};

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The embedded server's declared type as PostgreSQL's catalogue names the type it should get.
std::string expectedType(const std::string &declared)
{
    const std::string t = lower(declared);
    if (t == "integer")
        return "bigint";
    if (t == "real")
        return "double precision";
    if (t == "date")
        return "timestamp without time zone";
    if (t.rfind("number", 0) == 0)
        return "numeric" + t.substr(6);
    if (t.rfind("varchar2(", 0) == 0)
        return "character varying" + t.substr(8);
    if (t.rfind("char(", 0) == 0)
        return "character" + t.substr(4);
    return "?" + t;
}

class SqliteFile
{
public:
    explicit SqliteFile(const std::string &path) { sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr); }
    ~SqliteFile() { sqlite3_close(m_db); }
    std::vector<std::vector<std::string>> rows(const std::string &sql)
    {
        std::vector<std::vector<std::string>> out;
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                if (sqlite3_column_type(s, c) == SQLITE_FLOAT) {
                    char buf[40];
                    const auto r = std::to_chars(buf, buf + sizeof buf, sqlite3_column_double(s, c));
                    row.emplace_back(buf, r.ptr);
                    continue;
                }
                const auto *t = sqlite3_column_text(s, c);
                row.emplace_back(t ? reinterpret_cast<const char *>(t) : "");
            }
            out.push_back(std::move(row));
        }
        sqlite3_finalize(s);
        return out;
    }

private:
    sqlite3 *m_db = nullptr;
};

class PgSchemaTest : public BothServersFixture
{
protected:
    std::string schemaFile(const std::string &schema) const
    {
        return QDir(m_embedded->dataDir()).filePath(QString::fromStdString(schema + ".db")).toStdString();
    }
};

TEST_F(PgSchemaTest, everyTableColumnKeyAndIndexIsThereWithItsPostgresType)
{
    for (const char *schema : kSchemas) {
        SqliteFile file(schemaFile(schema));
        for (const auto &t : file.rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name")) {
            const std::string table = lower(t[0]);
            SCOPED_TRACE(std::string(schema) + "." + table);
            std::vector<ColumnInfo> expected;
            std::vector<std::string> primaryKey;
            for (const auto &c : file.rows("PRAGMA table_info(" + t[0] + ")")) {
                // A whole-number primary key can never be NULL on either server.
                expected.push_back({lower(c[1]), expectedType(c[2]), c[3] == "1" || c[5] != "0"});
                if (c[5] != "0")
                    primaryKey.push_back(lower(c[1]));
            }
            std::vector<ColumnInfo> actual;
            for (const auto &c : m_db->admin(
                     "SELECT column_name, CASE WHEN character_maximum_length IS NOT NULL"
                     " THEN data_type || '(' || character_maximum_length || ')'"
                     " WHEN data_type = 'numeric' AND numeric_precision IS NOT NULL"
                     " THEN data_type || '(' || numeric_precision || ',' || numeric_scale || ')'"
                     " ELSE data_type END, is_nullable = 'NO'"
                     " FROM information_schema.columns WHERE table_schema = $1 AND table_name = $2"
                     " ORDER BY ordinal_position",
                     {schema, table}))
                actual.push_back({c[0], c[1], c[2] == "t"});
            EXPECT_EQ(actual, expected);

            std::vector<std::string> pgKey;
            for (const auto &c : m_db->admin(
                     "SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid"
                     " AND a.attnum = ANY (i.indkey) WHERE i.indisprimary"
                     " AND i.indrelid = (quote_ident($1) || '.' || quote_ident($2))::regclass ORDER BY a.attnum",
                     {schema, table}))
                pgKey.push_back(c[0]);
            EXPECT_EQ(pgKey, primaryKey);

            // Indexes (named ones and unique keys) by their columns.
            std::multiset<std::string> embeddedIndexes;
            for (const auto &i : file.rows("PRAGMA index_list(" + t[0] + ")")) {
                if (i[3] == "pk")
                    continue;
                std::string cols;
                for (const auto &c : file.rows("PRAGMA index_info(" + i[1] + ")"))
                    cols += lower(c[2]) + ",";
                embeddedIndexes.insert((i[2] == "1" ? "unique " : "") + cols);
            }
            std::multiset<std::string> pgIndexes;
            for (const auto &i : m_db->admin(
                     "SELECT CASE WHEN i.indisunique THEN 'unique ' ELSE '' END"
                     " || (SELECT string_agg(a.attname, ',' ORDER BY k.n) || ','"
                     "       FROM unnest(i.indkey) WITH ORDINALITY k(attnum, n)"
                     "       JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum)"
                     " FROM pg_index i WHERE NOT i.indisprimary"
                     " AND i.indrelid = (quote_ident($1) || '.' || quote_ident($2))::regclass",
                     {schema, table}))
                pgIndexes.insert(i[0]);
            EXPECT_EQ(pgIndexes, embeddedIndexes);

            std::multiset<std::string> embeddedForeign;
            for (const auto &f : file.rows("PRAGMA foreign_key_list(" + t[0] + ")"))
                embeddedForeign.insert(lower(f[3]) + "->" + lower(f[2]) + "." + lower(f[4]));
            std::multiset<std::string> pgForeign;
            for (const auto &f : m_db->admin(
                     "SELECT kcu.column_name || '->' || ccu.table_name || '.' || ccu.column_name"
                     " FROM information_schema.table_constraints tc"
                     " JOIN information_schema.key_column_usage kcu USING (constraint_schema, constraint_name)"
                     " JOIN information_schema.constraint_column_usage ccu USING (constraint_schema, constraint_name)"
                     " WHERE tc.constraint_type = 'FOREIGN KEY' AND tc.table_schema = $1 AND tc.table_name = $2",
                     {schema, table}))
                pgForeign.insert(f[0]);
            EXPECT_EQ(pgForeign, embeddedForeign);
        }
    }
}

// The routines come from the server's .sql files with every placeholder filled in: each error
// they raise themselves carries its Oracle text.
TEST_F(PgSchemaTest, theRoutinesAreInstalledWholeWithTheirOracleErrors)
{
    const auto routines = m_db->admin(
        "SELECT n.nspname || '.' || p.proname, p.prosrc FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace"
        " WHERE n.nspname LIKE 'korax%'");
    EXPECT_GT(routines.size(), 50u);
    std::size_t raised = 0;
    for (const auto &r : routines) {
        SCOPED_TRACE(r[0]);
        EXPECT_EQ(r[1].find("{{"), std::string::npos);
        EXPECT_EQ(r[1].find("}}"), std::string::npos);
        for (auto at = r[1].find("MESSAGE = '"); at != std::string::npos; at = r[1].find("MESSAGE = '", at + 1)) {
            EXPECT_EQ(r[1].substr(at + 11, 4), "ORA-");
            ++raised;
        }
    }
    EXPECT_GT(raised, 20u);
    // pgcrypto's schema reached the role check
    const auto setRole = m_db->admin("SELECT prosrc FROM pg_proc WHERE proname = 'set_role'");
    ASSERT_EQ(setRole.size(), 1u);
    EXPECT_NE(setRole[0][0].find(".crypt(p_senha, hash)"), std::string::npos);
}

// Every value of every plant table, row by row in key order: the same seed gives the same plant.
TEST_F(PgSchemaTest, theSameSeedGivesTheSamePlantOnBothServers)
{
    long long rowsCompared = 0;
    for (const char *schema : kSchemas) {
        SqliteFile file(schemaFile(schema));
        for (const auto &t : file.rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name")) {
            const std::string table = lower(t[0]);
            SCOPED_TRACE(std::string(schema) + "." + table);
            const auto columns = file.rows("PRAGMA table_info(" + t[0] + ")");
            std::string sqliteSelect, pgSelect;
            std::vector<bool> isDate, isReal;
            for (const auto &c : columns) {
                const std::string sep = sqliteSelect.empty() ? "" : ", ";
                sqliteSelect += sep + c[1];
                isDate.push_back(lower(c[2]) == "date");
                isReal.push_back(lower(c[2]) == "real" || lower(c[2]).rfind("number", 0) == 0);
                pgSelect += sep + (isDate.back() ? "to_char(" + lower(c[1]) + ", 'YYYY-MM-DD HH24:MI:SS.US')"
                                                 : lower(c[1]) + "::text");
            }
            const auto embedded = file.rows("SELECT " + sqliteSelect + " FROM " + t[0] + " ORDER BY 1");
            const auto pg = m_db->admin("SELECT " + pgSelect + " FROM " + schema + "." + table
                                        + " t ORDER BY t." + lower(columns[0][1]));
            ASSERT_EQ(pg.size(), embedded.size());
            for (std::size_t r = 0; r < pg.size(); ++r) {
                for (std::size_t c = 0; c < columns.size(); ++c) {
                    std::string want = embedded[r][c];
                    if (isDate[c] && !want.empty()) {
                        double day = 0;
                        std::from_chars(want.data(), want.data() + want.size(), day);
                        want = timestampOf(day);
                    }
                    if (isReal[c] && !want.empty()) {
                        double a = 0, b = 0;
                        std::from_chars(want.data(), want.data() + want.size(), a);
                        std::from_chars(pg[r][c].data(), pg[r][c].data() + pg[r][c].size(), b);
                        EXPECT_EQ(a, b) << "row " << r << " column " << columns[c][1];
                        continue;
                    }
                    EXPECT_EQ(pg[r][c], want) << "row " << r << " column " << columns[c][1];
                }
            }
            rowsCompared += (long long)pg.size();
        }
    }
    EXPECT_GT(rowsCompared, 300);
}

// A plant's administrator is the database's owner with CREATEROLE, not the cluster's
// superuser: that is enough to make the server and for its user to print a summary.
TEST(PgOwnerTest, theDatabaseOwnerWithCreateRoleMakesTheServerWithoutASuperuser)
{
    KORAX_REQUIRE_PG_CLUSTER();
    korax::test::PgCluster &cluster = *korax::test::PgCluster::instance();
    korax::test::PgTestDatabase db(cluster);
    const std::string owner = db.uniqueUser("dono");
    const std::string plantUser = db.uniqueUser("operador");
    const std::string ownerPassword = "dono-senha-" + db.name();
    db.admin("CREATE ROLE " + owner + " LOGIN CREATEROLE PASSWORD '" + ownerPassword + "'");
    db.admin("ALTER DATABASE " + db.name() + " OWNER TO " + owner);
    db.admin("ALTER SCHEMA public OWNER TO " + owner);
    const InitOptions options = plantOptions("postgresql://" + owner + "@/" + db.name() + "?host=" + cluster.socketFolder(),
                                             plantUser, true, 6, 4, 2);
    // the owner's password as libpq takes it, never in the URL
    ::setenv("PGPASSWORD", ownerPassword.c_str(), 1);
    const std::string failure = failureOf([&] { initServer(options); });
    ::unsetenv("PGPASSWORD");
    ASSERT_EQ(failure, "(no error)");
    EXPECT_EQ(db.admin("select rolsuper::text from pg_roles where rolname = $1", {owner})[0][0], "false");
    auto session = Session::login(db.userUrl(), plantUser, kPassword);
    run(*session, std::string("set role korax_user identified by \"") + kRolePassword + "\"");
    const auto summary = run(*session, korax::test::moduleStatement("Q_Relatorio.sql"),
                             {{"ID_INVENTARIO", Value::integer(1)}});
    EXPECT_FALSE(summary.empty());
}

} // namespace
} // namespace korax::server::test
