// KORAX_PCP.PKG_INVENTARIO.PPL_SALDO_ANTERIOR(inventory id, option) as an
// eponymous table-valued virtual table: for each product of the inventory, the
// boxes in stock in the inventory's warehouse at the stock base date.
// Option 0 lists every product of the inventory; 1 only those with stock.
#include "routines.h"

#include "session_impl.h"
#include "sqlite_util.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <optional>

namespace korax::server {

namespace {

enum ColumnIndex {
    ColIdInventario,
    ColIdInventarioProduto,
    ColCodigoProduto,
    ColDescricaoProduto,
    ColPesoEstoque,
    ColQuantidadeEstoque,
    ColArgInventario, // hidden: first argument
    ColArgOpcao,      // hidden: second argument
};

struct Row
{
    sqlite3_int64 idInventario;
    sqlite3_int64 idInventarioProduto;
    std::optional<sqlite3_int64> codigoProduto;
    std::optional<std::string> descricao;
    double peso;
    sqlite3_int64 quantidade;
};

struct Table
{
    sqlite3_vtab base{};
    SessionImpl *session = nullptr;
    sqlite3 *db = nullptr;
};

struct Cursor
{
    sqlite3_vtab_cursor base{};
    std::vector<Row> rows;
    std::size_t at = 0;
    sqlite3_int64 argInventario = 0;
    sqlite3_int64 argOpcao = 0;
};

const char *kHeaderSql = "SELECT CODIGO_ALMOXARIFADO, DATA_BASE_ESTOQUE, DATA_FIM_CONTAGEM"
                         " FROM korax_pcp.INVENTARIO WHERE ID_INVENTARIO = ?1";

// "In stock at T": entered on or before T and not yet left at T.
const char *kStockSql
    = "SELECT ip.ID_INVENTARIO, ip.ID_INVENTARIO_PRODUTO, p.CODIGO_PRODUTO, p.DESCRICAO,"
      "       coalesce(ora_sum(l.PESO), 0), count(l.ID_LOTE_ENTRADA)"
      "  FROM korax_pcp.INVENTARIO_PRODUTO ip"
      "  LEFT JOIN korax_ven.PRODUTO p ON p.SEQUENCIAL_PRODUTO = ip.SEQUENCIAL_PRODUTO"
      "  LEFT JOIN korax_pcp.LOTE_ENTRADA l"
      "         ON l.SEQUENCIAL_PRODUTO = ip.SEQUENCIAL_PRODUTO"
      "        AND l.CODIGO_ALMOXARIFADO = ?2"
      "        AND l.DATA_MOVIMENTACAO_ENTRADA <= ?3"
      "        AND (l.DATA_MOVIMENTACAO_SAIDA IS NULL OR l.DATA_MOVIMENTACAO_SAIDA > ?3)"
      " WHERE ip.ID_INVENTARIO = ?1"
      " GROUP BY ip.ID_INVENTARIO_PRODUTO"
      " ORDER BY ip.ID_INVENTARIO_PRODUTO";

int xConnect(sqlite3 *db, void *aux, int, const char *const *, sqlite3_vtab **out, char **)
{
    const int rc = sqlite3_declare_vtab(
        db, "CREATE TABLE x(ID_INVENTARIO INTEGER, ID_INVENTARIO_PRODUTO INTEGER,"
            " CODIGO_PRODUTO INTEGER, DESCRICAO_PRODUTO VARCHAR2(120), PESO_ESTOQUE NUMBER,"
            " QUANTIDADE_ESTOQUE INTEGER, P_ID_INVENTARIO HIDDEN, P_OPCAO HIDDEN)");
    if (rc != SQLITE_OK)
        return rc;
    auto *table = new Table;
    table->session = static_cast<SessionImpl *>(aux);
    table->db = db;
    *out = &table->base;
    return SQLITE_OK;
}

int xDisconnect(sqlite3_vtab *vtab)
{
    delete reinterpret_cast<Table *>(vtab);
    return SQLITE_OK;
}

int xBestIndex(sqlite3_vtab *, sqlite3_index_info *info)
{
    int inventario = -1;
    int opcao = -1;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &c = info->aConstraint[i];
        if (c.op != SQLITE_INDEX_CONSTRAINT_EQ)
            continue;
        if (c.iColumn == ColArgInventario) {
            if (!c.usable)
                return SQLITE_CONSTRAINT;
            inventario = i;
        } else if (c.iColumn == ColArgOpcao) {
            if (!c.usable)
                return SQLITE_CONSTRAINT;
            opcao = i;
        }
    }
    int next = 1;
    info->idxNum = 0;
    if (inventario >= 0) {
        info->aConstraintUsage[inventario].argvIndex = next++;
        info->aConstraintUsage[inventario].omit = 1;
        info->idxNum |= 1;
    }
    if (opcao >= 0) {
        info->aConstraintUsage[opcao].argvIndex = next++;
        info->aConstraintUsage[opcao].omit = 1;
        info->idxNum |= 2;
    }
    info->estimatedCost = inventario >= 0 ? 1000 : 1e12;
    info->estimatedRows = 1000;
    return SQLITE_OK;
}

int xOpen(sqlite3_vtab *, sqlite3_vtab_cursor **out)
{
    auto *cursor = new Cursor;
    *out = &cursor->base;
    return SQLITE_OK;
}

int xClose(sqlite3_vtab_cursor *cur)
{
    delete reinterpret_cast<Cursor *>(cur);
    return SQLITE_OK;
}

void load(Table &table, Cursor &cursor, sqlite3_int64 inventario, bool onlyInStock)
{
    sqlite3 *db = table.db;
    // The routine reads with its own rights, once the caller may reach the plant at all.
    if (!table.session->mayAccessSchema("korax_pcp"))
        throw oraError(Ora::TableDoesNotExist);
    const SessionImpl::RoutineAccess access(*table.session);
    StmtHandle header = prepare(db, kHeaderSql);
    sqlite3_bind_int64(header.get(), 1, inventario);
    if (!step(db, header.get()))
        return;
    const sqlite3_int64 warehouse = sqlite3_column_int64(header.get(), 0);
    double stockDate;
    if (sqlite3_column_type(header.get(), 1) != SQLITE_NULL) {
        stockDate = sqlite3_column_double(header.get(), 1);
    } else if (sqlite3_column_type(header.get(), 2) != SQLITE_NULL) {
        // End of the day before the count ended.
        stockDate = std::floor(sqlite3_column_double(header.get(), 2)) + 0.99999 - 1;
    } else {
        stockDate = table.session->now();
    }
    header.reset();

    StmtHandle stock = prepare(db, kStockSql);
    sqlite3_bind_int64(stock.get(), 1, inventario);
    sqlite3_bind_int64(stock.get(), 2, warehouse);
    sqlite3_bind_double(stock.get(), 3, stockDate);
    while (step(db, stock.get())) {
        Row row;
        row.idInventario = sqlite3_column_int64(stock.get(), 0);
        row.idInventarioProduto = sqlite3_column_int64(stock.get(), 1);
        if (sqlite3_column_type(stock.get(), 2) != SQLITE_NULL)
            row.codigoProduto = sqlite3_column_int64(stock.get(), 2);
        if (sqlite3_column_type(stock.get(), 3) != SQLITE_NULL)
            row.descricao = columnText(stock.get(), 3);
        // the decimal sum of the weights, as the nearest double
        row.peso = columnNumber(stock.get(), 4);
        row.quantidade = sqlite3_column_int64(stock.get(), 5);
        if (!onlyInStock || row.quantidade > 0)
            cursor.rows.push_back(std::move(row));
    }
}

int xFilter(sqlite3_vtab_cursor *cur, int idxNum, const char *, int argc, sqlite3_value **argv)
{
    auto *cursor = reinterpret_cast<Cursor *>(cur);
    auto *table = reinterpret_cast<Table *>(cur->pVtab);
    cursor->rows.clear();
    cursor->at = 0;
    sqlite3_value *inventario = (idxNum & 1) && argc > 0 ? argv[0] : nullptr;
    sqlite3_value *opcao = (idxNum & 2) ? argv[(idxNum & 1) ? 1 : 0] : nullptr;
    if (!inventario || sqlite3_value_type(inventario) == SQLITE_NULL)
        return SQLITE_OK;
    cursor->argInventario = sqlite3_value_int64(inventario);
    cursor->argOpcao = opcao ? sqlite3_value_int64(opcao) : 0;
    if (cursor->argOpcao != 0 && cursor->argOpcao != 1) {
        sqlite3_free(table->base.zErrMsg);
        table->base.zErrMsg = sqlite3_mprintf(
            "ORA-20001: PPL_SALDO_ANTERIOR: opção %lld inválida (0 = todos os produtos,"
            " 1 = somente com saldo)", (long long)cursor->argOpcao);
        return SQLITE_ERROR;
    }
    try {
        load(*table, *cursor, cursor->argInventario, cursor->argOpcao == 1);
    } catch (const std::exception &e) {
        sqlite3_free(table->base.zErrMsg);
        table->base.zErrMsg = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}

int xNext(sqlite3_vtab_cursor *cur)
{
    ++reinterpret_cast<Cursor *>(cur)->at;
    return SQLITE_OK;
}

int xEof(sqlite3_vtab_cursor *cur)
{
    auto *cursor = reinterpret_cast<Cursor *>(cur);
    return cursor->at >= cursor->rows.size();
}

int xColumn(sqlite3_vtab_cursor *cur, sqlite3_context *ctx, int column)
{
    auto *cursor = reinterpret_cast<Cursor *>(cur);
    const Row &row = cursor->rows[cursor->at];
    switch (column) {
    case ColIdInventario: sqlite3_result_int64(ctx, row.idInventario); break;
    case ColIdInventarioProduto: sqlite3_result_int64(ctx, row.idInventarioProduto); break;
    case ColCodigoProduto:
        if (row.codigoProduto)
            sqlite3_result_int64(ctx, *row.codigoProduto);
        else
            sqlite3_result_null(ctx);
        break;
    case ColDescricaoProduto:
        if (row.descricao)
            sqlite3_result_text(ctx, row.descricao->data(), int(row.descricao->size()),
                                SQLITE_TRANSIENT);
        else
            sqlite3_result_null(ctx);
        break;
    case ColPesoEstoque: sqlite3_result_double(ctx, row.peso); break;
    case ColQuantidadeEstoque: sqlite3_result_int64(ctx, row.quantidade); break;
    case ColArgInventario: sqlite3_result_int64(ctx, cursor->argInventario); break;
    case ColArgOpcao: sqlite3_result_int64(ctx, cursor->argOpcao); break;
    default: sqlite3_result_null(ctx); break;
    }
    return SQLITE_OK;
}

int xRowid(sqlite3_vtab_cursor *cur, sqlite3_int64 *rowid)
{
    *rowid = sqlite3_int64(reinterpret_cast<Cursor *>(cur)->at) + 1;
    return SQLITE_OK;
}

sqlite3_module makeModule()
{
    sqlite3_module m;
    std::memset(&m, 0, sizeof m);
    m.iVersion = 0;
    m.xCreate = nullptr; // eponymous only
    m.xConnect = xConnect;
    m.xBestIndex = xBestIndex;
    m.xDisconnect = xDisconnect;
    m.xDestroy = xDisconnect;
    m.xOpen = xOpen;
    m.xClose = xClose;
    m.xFilter = xFilter;
    m.xNext = xNext;
    m.xEof = xEof;
    m.xColumn = xColumn;
    m.xRowid = xRowid;
    return m;
}

} // namespace

dialect::Catalogue::Columns tableFunctionColumns(const std::string &dottedLowerName)
{
    if (dottedLowerName != "korax_pcp.pkg_inventario.ppl_saldo_anterior")
        return {};
    auto number = [](const char *name) {
        return dialect::Catalogue::Column(name, false, false, false, {dialect::DeclaredType::Kind::Number});
    };
    return {number("ID_INVENTARIO"), number("ID_INVENTARIO_PRODUTO"), number("CODIGO_PRODUTO"),
            {"DESCRICAO_PRODUTO", false, true}, number("PESO_ESTOQUE"), number("QUANTIDADE_ESTOQUE")};
}

void registerSaldoAnterior(sqlite3 *db, SessionImpl &session)
{
    static const sqlite3_module module = makeModule();
    const std::string name = dialect::mangledRoutineName("korax_pcp.pkg_inventario.ppl_saldo_anterior");
    if (sqlite3_create_module_v2(db, name.c_str(), &module, &session, nullptr) != SQLITE_OK)
        throw sqliteError(db);
}

} // namespace korax::server
