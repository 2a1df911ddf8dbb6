#include "plant_snapshot.h"

#include <sqlite3.h>

#include <cmath>
#include <stdexcept>

namespace korax::server::test {

namespace {

class RawDb
{
public:
    explicit RawDb(const std::string &path)
    {
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path);
    }
    ~RawDb() { sqlite3_close(m_db); }

    template<typename F>
    void each(const char *sql, F f)
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        while (sqlite3_step(s) == SQLITE_ROW)
            f(s);
        sqlite3_finalize(s);
    }

private:
    sqlite3 *m_db = nullptr;
};

std::optional<double> optionalDouble(sqlite3_stmt *s, int c)
{
    if (sqlite3_column_type(s, c) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_double(s, c);
}

std::string text(sqlite3_stmt *s, int c)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
    return p ? p : "";
}

} // namespace

PlantSnapshot PlantSnapshot::read(const std::string &dataDir)
{
    PlantSnapshot p;
    RawDb pcp(dataDir + "/korax_pcp.db");
    pcp.each("SELECT ID_INVENTARIO, SITUACAO, CODIGO_ALMOXARIFADO, DATA, DATA_BASE_ESTOQUE,"
             " DATA_FIM_CONTAGEM FROM INVENTARIO",
             [&](sqlite3_stmt *s) {
                 Inventory inv{sqlite3_column_int64(s, 0), sqlite3_column_int(s, 1),
                               sqlite3_column_int(s, 2), sqlite3_column_double(s, 3),
                               optionalDouble(s, 4), optionalDouble(s, 5)};
                 p.inventories[inv.id] = inv;
             });
    pcp.each("SELECT ID_INVENTARIO_PRODUTO, ID_INVENTARIO, SEQUENCIAL_PRODUTO FROM INVENTARIO_PRODUTO",
             [&](sqlite3_stmt *s) {
                 p.inventoryProducts[sqlite3_column_int64(s, 0)] = {sqlite3_column_int64(s, 1),
                                                                    sqlite3_column_int64(s, 2)};
             });
    pcp.each("SELECT ID_LOTE_ENTRADA, SEQUENCIAL_PRODUTO, CODIGO_ALMOXARIFADO, NUMERO_CAIXA, PESO,"
             " DATA_ETIQUETA, DATA_MOVIMENTACAO_ENTRADA, DATA_MOVIMENTACAO_SAIDA FROM LOTE_ENTRADA",
             [&](sqlite3_stmt *s) {
                 Box b{sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1),
                       sqlite3_column_int(s, 2), sqlite3_column_int64(s, 3),
                       sqlite3_column_double(s, 4), sqlite3_column_double(s, 5),
                       sqlite3_column_double(s, 6), optionalDouble(s, 7)};
                 p.boxes[b.id] = b;
             });
    pcp.each("SELECT ID_INVENTARIO_PRODUTO, ID_LOTE_ENTRADA, LEITURA FROM INVENTARIO_CONTAGEM",
             [&](sqlite3_stmt *s) {
                 p.readings.push_back({sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1),
                                       text(s, 2).at(0)});
             });
    RawDb ven(dataDir + "/korax_ven.db");
    ven.each("SELECT SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO FROM PRODUTO", [&](sqlite3_stmt *s) {
        p.products[sqlite3_column_int64(s, 0)] = {sqlite3_column_int64(s, 1), text(s, 2)};
    });
    RawDb mat(dataDir + "/korax_mat.db");
    mat.each("SELECT CODIGO_ALMOXARIFADO, NOME FROM ALMOXARIFADO", [&](sqlite3_stmt *s) {
        p.warehouses[sqlite3_column_int(s, 0)] = text(s, 1);
    });
    return p;
}

double PlantSnapshot::stockTime(const Inventory &inv, double now)
{
    if (inv.base)
        return *inv.base;
    if (inv.end)
        return std::floor(*inv.end) + 0.99999 - 1;
    return now;
}

std::optional<double> PlantSnapshot::labelLimit(const Inventory &inv)
{
    // A date moved by a number is a DATE, which holds whole seconds: + 0.99998 is 23:59:58
    // and + 0.99999 is 23:59:59 (86,398.272 and 86,399.136 seconds, cut or rounded alike).
    const auto wholeSeconds = [](double days) { return std::round(days * 86400.0) / 86400.0; };
    if (inv.base)
        return wholeSeconds(std::floor(*inv.base) + 0.99998);
    if (inv.end)
        return wholeSeconds((std::floor(*inv.end) + 0.99999) - 1);
    return std::nullopt;
}

bool PlantSnapshot::readingCounts(const Inventory &inv, const Reading &r, const Box &box)
{
    if (r.kind == 'M') {
        const auto limit = labelLimit(inv);
        return limit && box.label <= *limit;
    }
    return r.kind == 'A' && inv.base && box.exit && *box.exit > *inv.base;
}

} // namespace korax::server::test
