#include "fixture.h"

#include "block_runner.h"

#include "printed.h"

#include "errors.h"
#include "exact_value.h"
#include "tokenizer.h"

#include <charconv>
#include <optional>
#include <cstdlib>
#include <cstring>
#include <set>
#include <stdexcept>

namespace korax::server::dialect::test {

namespace {

// PPL_SALDO_ANTERIOR(id_inventario, mode): fixed stock rows of inventory 1.
struct SaldoRow
{
    int idInventario, idInventarioProduto, codigoProduto;
    const char *descricao;
    double peso;
    int quantidade;
};
const SaldoRow kSaldo[] = {
    {1, 11, 100, "ALCATRA", 50.5, 2},
    {1, 12, 200, "PICANHA", 30.0, 1},
    {1, 12, 200, "PICANHA", 10.0, 1},
};

struct SaldoCursor : sqlite3_vtab_cursor
{
    int row = 0;
    sqlite3_int64 id = 0;
    sqlite3_int64 mode = 0;
    void skip()
    {
        while (row < 3 && kSaldo[row].idInventario != id)
            ++row;
    }
};

int saldoConnect(sqlite3 *db, void *, int, const char *const *, sqlite3_vtab **out, char **)
{
    const int rc = sqlite3_declare_vtab(db, "CREATE TABLE x(id_inventario INTEGER, id_inventario_produto INTEGER, "
                                            "codigo_produto INTEGER, descricao_produto TEXT, peso_estoque REAL, "
                                            "quantidade_estoque INTEGER, p_id HIDDEN, p_modo HIDDEN)");
    if (rc != SQLITE_OK)
        return rc;
    *out = static_cast<sqlite3_vtab *>(sqlite3_malloc(sizeof(sqlite3_vtab)));
    std::memset(*out, 0, sizeof(sqlite3_vtab));
    return SQLITE_OK;
}

int saldoBestIndex(sqlite3_vtab *, sqlite3_index_info *info)
{
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &c = info->aConstraint[i];
        if (c.iColumn >= 6 && c.op == SQLITE_INDEX_CONSTRAINT_EQ) {
            if (!c.usable)
                return SQLITE_CONSTRAINT;
            info->aConstraintUsage[i].argvIndex = c.iColumn == 6 ? 1 : 2;
            info->aConstraintUsage[i].omit = 1;
        }
    }
    return SQLITE_OK;
}

int saldoDisconnect(sqlite3_vtab *v)
{
    sqlite3_free(v);
    return SQLITE_OK;
}

int saldoOpen(sqlite3_vtab *, sqlite3_vtab_cursor **out)
{
    *out = new SaldoCursor();
    return SQLITE_OK;
}

int saldoClose(sqlite3_vtab_cursor *c)
{
    delete static_cast<SaldoCursor *>(c);
    return SQLITE_OK;
}

int saldoFilter(sqlite3_vtab_cursor *c, int, const char *, int argc, sqlite3_value **argv)
{
    auto *cur = static_cast<SaldoCursor *>(c);
    cur->row = 0;
    cur->id = argc > 0 ? sqlite3_value_int64(argv[0]) : -1;
    cur->mode = argc > 1 ? sqlite3_value_int64(argv[1]) : 0;
    cur->skip();
    return SQLITE_OK;
}

int saldoNext(sqlite3_vtab_cursor *c)
{
    auto *cur = static_cast<SaldoCursor *>(c);
    ++cur->row;
    cur->skip();
    return SQLITE_OK;
}

int saldoEof(sqlite3_vtab_cursor *c) { return static_cast<SaldoCursor *>(c)->row >= 3; }

int saldoColumn(sqlite3_vtab_cursor *c, sqlite3_context *ctx, int col)
{
    auto *cur = static_cast<SaldoCursor *>(c);
    const SaldoRow &r = kSaldo[cur->row];
    switch (col) {
    case 0: sqlite3_result_int(ctx, r.idInventario); break;
    case 1: sqlite3_result_int(ctx, r.idInventarioProduto); break;
    case 2: sqlite3_result_int(ctx, r.codigoProduto); break;
    case 3: sqlite3_result_text(ctx, r.descricao, -1, SQLITE_STATIC); break;
    case 4: sqlite3_result_double(ctx, r.peso); break;
    case 5: sqlite3_result_int(ctx, r.quantidade); break;
    case 6: sqlite3_result_int64(ctx, cur->id); break;
    default: sqlite3_result_int64(ctx, cur->mode); break;
    }
    return SQLITE_OK;
}

int saldoRowid(sqlite3_vtab_cursor *c, sqlite3_int64 *rowid)
{
    *rowid = static_cast<SaldoCursor *>(c)->row;
    return SQLITE_OK;
}

sqlite3_module saldoModule()
{
    sqlite3_module m{};
    m.xConnect = saldoConnect;
    m.xBestIndex = saldoBestIndex;
    m.xDisconnect = saldoDisconnect;
    m.xOpen = saldoOpen;
    m.xClose = saldoClose;
    m.xFilter = saldoFilter;
    m.xNext = saldoNext;
    m.xEof = saldoEof;
    m.xColumn = saldoColumn;
    m.xRowid = saldoRowid;
    return m;
}

const sqlite3_module kSaldoModule = saldoModule();

void getEmpresa(sqlite3_context *c, int, sqlite3_value **) { sqlite3_result_int(c, 1); }

void mensagemErro(sqlite3_context *c, int, sqlite3_value **argv)
{
    std::string s = "Mensagem: ";
    const unsigned char *t = sqlite3_value_text(argv[0]);
    s += t ? reinterpret_cast<const char *>(t) : "";
    sqlite3_result_text(c, s.c_str(), -1, SQLITE_TRANSIENT);
}

const char *kSchema = R"SQL(
CREATE TABLE main.dual(dummy TEXT);
INSERT INTO main.dual VALUES ('X');
CREATE TABLE korax_pcp.inventario(id_inventario INTEGER PRIMARY KEY, data DATE, data_inicio_contagem DATE,
  data_fim_contagem DATE, data_base_estoque DATE, situacao INTEGER, codigo_almoxarifado INTEGER);
CREATE TABLE korax_pcp.inventario_produto(id_inventario_produto INTEGER PRIMARY KEY, id_inventario INTEGER);
CREATE TABLE korax_pcp.inventario_contagem(id_inventario_produto INTEGER, id_lote_entrada INTEGER, leitura CHAR(1));
CREATE TABLE korax_pcp.lote_entrada(id_lote_entrada INTEGER PRIMARY KEY, sequencial_produto INTEGER,
  numero_caixa INTEGER, peso NUMBER(12,3), data_etiqueta DATE, data_movimentacao_saida DATE);
CREATE TABLE korax_ven.produto(sequencial_produto INTEGER PRIMARY KEY, codigo_produto INTEGER, descricao TEXT);
CREATE TABLE korax_mat.almoxarifado(codigo_almoxarifado INTEGER PRIMARY KEY, nome VARCHAR2(60) NOT NULL);
CREATE TABLE korax_fis.empresa(codigo_empresa INTEGER PRIMARY KEY, razao_social TEXT);
CREATE TABLE korax_pcp.embalagem(codigo INTEGER, sigla CHAR(3));
CREATE TABLE korax_fis.inconsistencia_contabilizacao(codigo_empresa INTEGER, data DATE, chave INTEGER,
  especie VARCHAR2(60), documento VARCHAR2(60), descricao_erro VARCHAR2(4000));
CREATE TABLE temp.korax_session(name TEXT, c_value TEXT, n_value REAL);
)SQL";

} // namespace

Fixture::Fixture()
{
    if (sqlite3_open(":memory:", &db) != SQLITE_OK)
        throw std::runtime_error("open");
    for (const char *schema : {"korax", "korax_pcp", "korax_mat", "korax_ven", "korax_fis"})
        exec(std::string("ATTACH ':memory:' AS ") + schema);
    exec(kSchema);
    sqlite::registerFunctions(db, &context);
    sqlite3_create_module(db, "korax_pcp__pkg_inventario__ppl_saldo_anterior", &kSaldoModule, nullptr);
    sqlite3_create_function(db, "korax__pkg_korax__get_empresa", 0, SQLITE_UTF8, nullptr, getEmpresa, nullptr, nullptr);
    sqlite3_create_function(db, "korax__pkg_erro__mensagem_erro", 1, SQLITE_UTF8, nullptr, mensagemErro, nullptr,
                            nullptr);

    catalogue.isRoutine = [](const std::string &name) {
        static const std::set<std::string> routines = {"korax.pkg_korax.get_empresa", "korax.pkg_erro.mensagem_erro",
                                                       "korax.set_nls_parameters", "korax.pkg_korax.set_empresa",
                                                       "korax.set_nls_sort",
                                                       "korax_fis.pkg_inconsistencia_contabil.zera_inconsistencia",
                                                       "korax_fis.pkg_inconsistencia_contabil.grava_inconsistencia",
                                                       "korax_fis.pkg_inconsistencia_contabil.contabiliza_documento"};
        return routines.count(name) > 0;
    };
    catalogue.isSessionTable = [](const std::string &name) { return name == "korax.korax_session"; };
    catalogue.columnsOf = [this](const std::string &name) {
        Catalogue::Columns cols;
        if (name == "korax_pcp.pkg_inventario.ppl_saldo_anterior") {
            for (const char *c : {"id_inventario", "id_inventario_produto", "codigo_produto", "descricao_produto",
                                  "peso_estoque", "quantidade_estoque"})
                cols.emplace_back(c, false, std::string_view(c) == "descricao_produto", false,
                                  DeclaredType{std::string_view(c) == "descricao_produto" ? DeclaredType::Kind::Text
                                                                                         : DeclaredType::Kind::Number});
            return cols;
        }
        std::string schema = "main", table = name;
        const size_t dot = name.find('.');
        if (dot != std::string::npos) {
            schema = name.substr(0, dot);
            table = name.substr(dot + 1);
        }
        if (name == "korax.korax_session")
            schema = "temp";
        sqlite3_stmt *st = nullptr;
        const std::string sql = "SELECT name, type FROM pragma_table_info(?1, ?2)";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            return cols;
        sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, schema.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const std::string_view type = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
            const DeclaredType declared = declaredType(type);
            cols.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), equalsIgnoreCase(type, "DATE"),
                              declared.kind == DeclaredType::Kind::Text, type.starts_with("CHAR("), declared);
        }
        sqlite3_finalize(st);
        return cols;
    };
}

Fixture::~Fixture() { sqlite3_close_v2(db); }

void Fixture::exec(const std::string &sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string message = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error(message + " in " + sql);
    }
}

Translation Fixture::translate(const std::string &oracleSql) const
{
    return dialect::translate(oracleSql, catalogue);
}

namespace {

// A block's steps on the fixture's connection, every bind by its number (?n is the n-th of the
// block's bound names). The fixture has no procedures to call.
class FixtureSteps final : public BlockSteps
{
public:
    FixtureSteps(Fixture &f, const Translation &t, const std::vector<std::pair<std::string, std::string>> &binds)
        : m_fixture(f), m_names(t.boundNames()), m_values(m_names.size())
    {
        for (size_t i = 0; i < m_names.size(); ++i)
            for (const auto &[name, text] : binds)
                if (equalsIgnoreCase(name, m_names[i]))
                    m_values[i] = valueOf(text);
    }
    Value value(const std::string &select, bool date) override
    {
        const std::vector<std::vector<Value>> one = rows(select, {date}, 1);
        return one.empty() ? Value() : one[0][0];
    }
    std::vector<std::vector<Value>> rows(const std::string &query, const std::vector<bool> &dates,
                                         size_t limit) override
    {
        sqlite3_stmt *st = prepared(query);
        std::vector<std::vector<Value>> rows;
        int rc = SQLITE_DONE;
        while (rows.size() < limit && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::vector<Value> &row = rows.emplace_back();
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                row.push_back(columnValue(st, c, size_t(c) < dates.size() && dates[size_t(c)]));
        }
        finish(st, rc);
        return rows;
    }
    void perform(const Translation::BlockItem &item) override
    {
        if (item.isCall)
            throw std::runtime_error("the dialect fixture calls no procedure: " + item.routine);
        sqlite3_stmt *st = prepared(item.sql);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        finish(st, rc);
    }
    void assign(const std::string &variable, const Value &value) override
    {
        for (size_t i = 0; i < m_names.size(); ++i)
            if (m_names[i] == variable)
                m_values[i] = value;
    }
    bool cancelled() const override { return m_fixture.cancelled && m_fixture.cancelled(); }

private:
    static Value columnValue(sqlite3_stmt *st, int c, bool date)
    {
        switch (sqlite3_column_type(st, c)) {
        case SQLITE_NULL: return Value();
        case SQLITE_INTEGER:
            return date ? Value::date(sqlite3_column_double(st, c)) : Value::integer(sqlite3_column_int64(st, c));
        case SQLITE_FLOAT:
            return date ? Value::date(sqlite3_column_double(st, c)) : Value::real(sqlite3_column_double(st, c));
        case SQLITE_BLOB:
            // a number carried exactly: its nearest double, as the server reads it
            if (sqlite::Decimal exact; sqlite::decodeExact(sqlite3_column_blob(st, c), sqlite3_column_bytes(st, c), exact))
                return date ? Value::date(exact.toDouble()) : Value::real(exact.toDouble());
            return Value::text(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
        default: return Value::text(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
        }
    }
    static Value valueOf(const std::string &text)
    {
        double d = 0;
        const auto read = std::from_chars(text.data(), text.data() + text.size(), d);
        if (text.empty() || text == "<null>")
            return Value::null();
        if (const std::optional<double> day = boundDate(text))
            return Value::date(*day);
        if (read.ec == std::errc() && read.ptr == text.data() + text.size())
            return Value::real(d);
        return Value::text(text);
    }
    sqlite3_stmt *prepared(const std::string &sql)
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_fixture.db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw sqlite::fromSqlite(sqlite3_errcode(m_fixture.db), sqlite3_errmsg(m_fixture.db), m_fixture.schemaOf());
        for (int i = 0; i < sqlite3_bind_parameter_count(st) && size_t(i) < m_values.size(); ++i) {
            const Value &v = m_values[size_t(i)];
            switch (v.type()) {
            case Value::Type::Null: sqlite3_bind_null(st, i + 1); break;
            case Value::Type::Integer: sqlite3_bind_int64(st, i + 1, v.asInteger()); break;
            case Value::Type::Float:
            case Value::Type::Date: sqlite3_bind_double(st, i + 1, v.asDouble()); break;
            case Value::Type::Text: sqlite3_bind_text(st, i + 1, v.asText().c_str(), -1, SQLITE_TRANSIENT); break;
            }
        }
        return st;
    }
    void finish(sqlite3_stmt *st, int rc)
    {
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            const Error e = sqlite::fromSqlite(rc, sqlite3_errmsg(m_fixture.db), m_fixture.schemaOf());
            sqlite3_finalize(st);
            throw e;
        }
        sqlite3_finalize(st);
    }

    Fixture &m_fixture;
    std::vector<std::string> m_names;
    std::vector<Value> m_values;
};

} // namespace

Rows Fixture::query(const std::string &oracleSql, const std::vector<std::pair<std::string, std::string>> &binds,
                    std::vector<std::string> *columnNames)
{
    // as the server does: binds holding DATEs are DATEs in the statement
    std::vector<std::string> dateBinds;
    for (const auto &[name, value] : binds)
        if (boundDate(value))
            dateBinds.push_back(name);
    const Translation t = dialect::translate(oracleSql, catalogue, Engine::Sqlite, dateBinds);
    if (t.bindFailure)
        throw *t.bindFailure;
    // Numbers read in the C locale, whatever the process's.
    auto number = [](const std::string &value) -> std::optional<double> {
        double d = 0;
        const auto read = std::from_chars(value.data(), value.data() + value.size(), d);
        if (value.empty() || read.ec != std::errc() || read.ptr != value.data() + value.size())
            return std::nullopt;
        return d;
    };
    // a number where a bind's text is read as a DATE, as the server checks it
    for (const size_t i : t.bindsReadAsDates)
        for (const auto &[name, value] : binds)
            if (equalsIgnoreCase(name, t.boundNames()[i]) && number(value))
                throw oraError(Ora::InconsistentDatatypes, {"expected DATE got NUMBER"});
    if (t.kind == Translation::Kind::Block) {
        // all or nothing, as the server runs a block
        exec("SAVEPOINT fixture_block");
        try {
            FixtureSteps steps(*this, t, binds);
            runBlock(t, steps);
        } catch (...) {
            exec("ROLLBACK TO fixture_block; RELEASE fixture_block");
            throw;
        }
        exec("RELEASE fixture_block");
        return {};
    }
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, t.sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw sqlite::fromSqlite(sqlite3_errcode(db), sqlite3_errmsg(db), schemaOf());
    for (size_t i = 0; i < t.paramNames.size(); ++i) {
        for (const auto &[name, value] : binds) {
            if (!equalsIgnoreCase(name, t.paramNames[i]))
                continue;
            if (value == "<null>" || value.empty())  // as the server binds an empty text
                sqlite3_bind_null(st, static_cast<int>(i + 1));
            else if (const std::optional<double> day = boundDate(value))
                sqlite3_bind_double(st, static_cast<int>(i + 1), *day);
            else if (const std::optional<double> d = number(value))
                sqlite3_bind_double(st, static_cast<int>(i + 1), *d);
            else
                sqlite3_bind_text(st, static_cast<int>(i + 1), value.c_str(), -1, SQLITE_TRANSIENT);
        }
    }
    if (columnNames) {
        columnNames->clear();
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            columnNames->push_back(sqlite3_column_name(st, c));
    }
    Rows rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const int type = sqlite3_column_type(st, c);
            const bool isDate = size_t(c) < t.columnIsDate.size() && t.columnIsDate[size_t(c)];
            if (type == SQLITE_NULL)
                row.push_back("<null>");
            else if (isDate && (type == SQLITE_FLOAT || type == SQLITE_INTEGER))
                row.push_back(printDate(sqlite3_column_double(st, c)));
            else if (type == SQLITE_FLOAT)
                row.push_back(printNumber(sqlite3_column_double(st, c)));
            else if (sqlite::Decimal exact;
                     type == SQLITE_BLOB
                     && sqlite::decodeExact(sqlite3_column_blob(st, c), sqlite3_column_bytes(st, c), exact))
                row.push_back(printNumber(exact.toDouble()));  // as the server gives it: the nearest double
            else
                row.push_back(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
        }
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        const Error e = sqlite::fromSqlite(rc, sqlite3_errmsg(db), schemaOf());
        sqlite3_finalize(st);
        throw e;
    }
    sqlite3_finalize(st);
    if (t.kind == Translation::Kind::Dml)
        rowsChanged = sqlite3_changes64(db);
    return rows;
}

sqlite::SchemaOfTable Fixture::schemaOf() const
{
    return [this](std::string_view table) {
        for (const char *schema : {"korax", "korax_pcp", "korax_mat", "korax_ven", "korax_fis"}) {
            sqlite3_stmt *st = nullptr;
            const std::string sql = std::string("SELECT 1 FROM ") + schema + ".sqlite_master WHERE name = ?1 COLLATE NOCASE";
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
                continue;
            sqlite3_bind_text(st, 1, table.data(), int(table.size()), SQLITE_TRANSIENT);
            const bool found = sqlite3_step(st) == SQLITE_ROW;
            sqlite3_finalize(st);
            if (found)
                return toUpperAscii(schema);
        }
        return std::string();
    };
}

std::string Fixture::errorOf(const std::string &oracleSql)
{
    try {
        query(oracleSql);
    } catch (const Error &e) {
        return e.what();
    }
    return {};
}

} // namespace korax::server::dialect::test
