#include "sqlite_demo_writer.h"

#include "schema.h"
#include "storage.h"
#include "whole_seconds.h"

#include <sqlite3.h>

namespace korax::server::demo {

namespace {

// Dates are written as Oracle keeps them, in whole seconds.
void bindDate(sqlite3_stmt *s, int i, double v)
{
    sqlite3_bind_double(s, i, sqlite::wholeSeconds(v));
}

void bindOptional(sqlite3_stmt *s, int i, const std::optional<double> &v)
{
    if (v)
        bindDate(s, i, *v);
    else
        sqlite3_bind_null(s, i);
}

} // namespace

SqliteDemoWriter::SqliteDemoWriter(const std::string &dataDir)
    : m_db(openDatabase(":memory:", true))
{
    sqlite3 *db = m_db.get();
    for (const std::string &schema : schemaNames()) {
        StmtHandle attach = prepare(db, "ATTACH DATABASE ?1 AS " + schema);
        bindText(attach.get(), 1, schemaPath(dataDir, schema));
        step(db, attach.get());
        // One bulk transaction: a crash leaves the load to be redone, so no syncs.
        exec(db, "PRAGMA " + schema + ".synchronous = OFF");
        exec(db, "PRAGMA " + schema + ".cache_size = -65536");
    }
}

SqliteDemoWriter::~SqliteDemoWriter()
{
    // Statements first: a transaction with running statements does not roll back cleanly.
    for (StmtHandle *h : {&m_warehouse, &m_company, &m_product, &m_box, &m_inventory,
                          &m_inventoryProduct, &m_reading, &m_posting})
        h->reset();
    if (m_open)
        sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteDemoWriter::start()
{
    sqlite3 *db = m_db.get();
    {
        StmtHandle count = prepare(db, "SELECT (SELECT count(*) FROM korax_ven.PRODUTO)"
                                       " + (SELECT count(*) FROM korax_pcp.INVENTARIO)");
        step(db, count.get());
        if (sqlite3_column_int64(count.get(), 0) > 0)
            throw oraError(Ora::DemoDataPresent);
    }
    // Indexes go after the load: a million boxes insert far faster without them.
    for (const std::string &schema : schemaNames()) {
        for (const IndexDefinition &index : schemaIndexes(schema))
            exec(db, dropIndexSql(schema, index));
    }
    exec(db, "BEGIN");
    m_open = true;
}

sqlite3_stmt *SqliteDemoWriter::statement(StmtHandle &handle, const char *sql)
{
    if (!handle)
        handle = prepare(m_db.get(), sql);
    sqlite3_reset(handle.get());
    return handle.get();
}

void SqliteDemoWriter::warehouse(int code, const std::string &name)
{
    sqlite3_stmt *s = statement(m_warehouse, "INSERT INTO korax_mat.ALMOXARIFADO"
                                             " (CODIGO_ALMOXARIFADO, NOME) VALUES (?1, ?2)");
    sqlite3_bind_int(s, 1, code);
    bindText(s, 2, name);
    step(m_db.get(), s);
}

void SqliteDemoWriter::company(int code, const std::string &name, const std::string &cnpj)
{
    sqlite3_stmt *s = statement(m_company, "INSERT INTO korax_fis.EMPRESA (CODIGO_EMPRESA,"
                                           " RAZAO_SOCIAL, CNPJ) VALUES (?1, ?2, ?3)");
    sqlite3_bind_int(s, 1, code);
    bindText(s, 2, name);
    bindText(s, 3, cnpj);
    step(m_db.get(), s);
}

void SqliteDemoWriter::product(std::int64_t sequencial, std::int64_t code,
                               const std::string &description, bool active)
{
    sqlite3_stmt *s = statement(m_product, "INSERT INTO korax_ven.PRODUTO (SEQUENCIAL_PRODUTO,"
                                           " CODIGO_PRODUTO, DESCRICAO, UNIDADE, ATIVO)"
                                           " VALUES (?1, ?2, ?3, 'KG', ?4)");
    sqlite3_bind_int64(s, 1, sequencial);
    sqlite3_bind_int64(s, 2, code);
    bindText(s, 3, description);
    sqlite3_bind_int(s, 4, active ? 1 : 0);
    step(m_db.get(), s);
}

void SqliteDemoWriter::box(const Box &b)
{
    sqlite3_stmt *s = statement(m_box, "INSERT INTO korax_pcp.LOTE_ENTRADA (ID_LOTE_ENTRADA,"
                                       " SEQUENCIAL_PRODUTO, CODIGO_ALMOXARIFADO, NUMERO_CAIXA, PESO,"
                                       " DATA_ETIQUETA, DATA_MOVIMENTACAO_ENTRADA,"
                                       " DATA_MOVIMENTACAO_SAIDA) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    sqlite3_bind_int64(s, 1, b.id);
    sqlite3_bind_int64(s, 2, b.product);
    sqlite3_bind_int(s, 3, b.warehouse);
    sqlite3_bind_int64(s, 4, b.number);
    sqlite3_bind_double(s, 5, b.weight);
    bindDate(s, 6, b.label);
    bindDate(s, 7, b.entry);
    bindOptional(s, 8, b.exit);
    step(m_db.get(), s);
}

void SqliteDemoWriter::inventory(const Inventory &inv)
{
    sqlite3_stmt *s = statement(m_inventory, "INSERT INTO korax_pcp.INVENTARIO (ID_INVENTARIO, DATA,"
                                             " DATA_INICIO_CONTAGEM, DATA_FIM_CONTAGEM, DATA_BASE_ESTOQUE,"
                                             " SITUACAO, CODIGO_ALMOXARIFADO, OBSERVACAO)"
                                             " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    sqlite3_bind_int64(s, 1, inv.id);
    bindDate(s, 2, inv.data);
    bindOptional(s, 3, inv.start);
    bindOptional(s, 4, inv.end);
    bindOptional(s, 5, inv.base);
    sqlite3_bind_int(s, 6, inv.state);
    sqlite3_bind_int(s, 7, inv.warehouse);
    bindText(s, 8, inv.note);
    step(m_db.get(), s);
}

void SqliteDemoWriter::inventoryProduct(std::int64_t id, std::int64_t inventory, std::int64_t product)
{
    sqlite3_stmt *s = statement(m_inventoryProduct, "INSERT INTO korax_pcp.INVENTARIO_PRODUTO"
                                                    " (ID_INVENTARIO_PRODUTO, ID_INVENTARIO,"
                                                    " SEQUENCIAL_PRODUTO) VALUES (?1, ?2, ?3)");
    sqlite3_bind_int64(s, 1, id);
    sqlite3_bind_int64(s, 2, inventory);
    sqlite3_bind_int64(s, 3, product);
    step(m_db.get(), s);
}

void SqliteDemoWriter::reading(std::int64_t inventoryProduct, std::int64_t box, char kind, double when)
{
    sqlite3_stmt *s = statement(m_reading, "INSERT INTO korax_pcp.INVENTARIO_CONTAGEM"
                                           " (ID_INVENTARIO_PRODUTO, ID_LOTE_ENTRADA, LEITURA,"
                                           " DATA_LEITURA) VALUES (?1, ?2, ?3, ?4)");
    sqlite3_bind_int64(s, 1, inventoryProduct);
    sqlite3_bind_int64(s, 2, box);
    const char text[2] = {kind, 0};
    sqlite3_bind_text(s, 3, text, 1, SQLITE_TRANSIENT);
    bindDate(s, 4, when);
    step(m_db.get(), s);
}

void SqliteDemoWriter::pendingPosting(const PendingPosting &p)
{
    sqlite3_stmt *s = statement(m_posting, "INSERT INTO korax_fis.CONTABILIZACAO_PENDENTE"
                                           " (ID_CONTABILIZACAO_PENDENTE, CODIGO_EMPRESA, DATA, CHAVE,"
                                           " ESPECIE, DOCUMENTO, DESCRICAO_ERRO)"
                                           " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    sqlite3_bind_int(s, 1, p.id);
    sqlite3_bind_int(s, 2, p.company);
    bindDate(s, 3, p.date);
    sqlite3_bind_int64(s, 4, p.key);
    bindText(s, 5, p.kind);
    bindText(s, 6, p.document);
    bindText(s, 7, p.finding);
    step(m_db.get(), s);
}

void SqliteDemoWriter::finish()
{
    sqlite3 *db = m_db.get();
    for (const std::string &schema : schemaNames()) {
        for (const IndexDefinition &index : schemaIndexes(schema))
            exec(db, createIndexSql(schema, index));
    }
    for (StmtHandle *h : {&m_warehouse, &m_company, &m_product, &m_box, &m_inventory,
                          &m_inventoryProduct, &m_reading, &m_posting})
        h->reset();
    exec(db, "COMMIT");
    m_open = false;
    for (const std::string &schema : schemaNames())
        exec(db, "ANALYZE " + schema);
}

} // namespace korax::server::demo
