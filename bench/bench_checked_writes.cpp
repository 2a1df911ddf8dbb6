// What the embedded server's INSERT pays for keeping each column's type and size: the same
// statements written with the conversions and checks of each declared column (text read as
// a number, NUMBER(12,3) rounded and bounded, VARCHAR2(60) bounded) against the same text
// written as it was before them, on the dialect's in-memory tables. The module's own writes
// are rows of the session's table, one bound INSERT each; the bulk figure is an INSERT ...
// SELECT of many rows.
//
//   bench_checked_writes [--quick]
//
// Prints "NAME: VALUE (goal OP LIMIT)" lines; rounds interleave the two sides.

#include "cpuclock.h"
#include "fixture.h"

#include "translator.h"

#include <sqlite3.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using korax::server::dialect::Catalogue;
using korax::server::dialect::test::Fixture;

void exec(sqlite3 *db, const std::string &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(message + " in " + sql);
    }
}

// One bound INSERT per row, a box and a warehouse, `rows` of each, in one transaction.
double boundInserts(sqlite3 *db, const std::string &box, const std::string &warehouse, int rows)
{
    exec(db, "DELETE FROM korax_pcp.lote_entrada; DELETE FROM korax_mat.almoxarifado");
    sqlite3_stmt *b = nullptr;
    sqlite3_stmt *w = nullptr;
    sqlite3_prepare_v2(db, box.c_str(), -1, &b, nullptr);
    sqlite3_prepare_v2(db, warehouse.c_str(), -1, &w, nullptr);
    if (!b || !w)
        throw std::runtime_error(sqlite3_errmsg(db));
    const double start = bench::processCpuSeconds();
    exec(db, "BEGIN");
    for (int i = 1; i <= rows; ++i) {
        sqlite3_bind_int(b, 1, i);
        sqlite3_bind_double(b, 2, 10.0 + (i % 997) * 0.013);
        sqlite3_bind_int(b, 3, 1000 + i);
        const std::string name = "CAMARA FRIA " + std::to_string(i);
        sqlite3_bind_int(w, 1, i);
        sqlite3_bind_text(w, 2, name.c_str(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(b) != SQLITE_DONE || sqlite3_step(w) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_reset(b);
        sqlite3_reset(w);
    }
    exec(db, "COMMIT");
    const double seconds = bench::processCpuSeconds() - start;
    sqlite3_finalize(b);
    sqlite3_finalize(w);
    return seconds;
}

double insertSelect(sqlite3 *db, const std::string &sql)
{
    exec(db, "DELETE FROM korax_pcp.lote_entrada");
    const double start = bench::processCpuSeconds();
    exec(db, sql);
    return bench::processCpuSeconds() - start;
}

} // namespace

int main(int argc, char **argv)
{
    // Figures are read by scripts: a "." decimal point whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int rounds = quick ? 3 : 9;
    const int rows = 10000;
    const int bulkRows = 100000;
    try {
        Fixture f;
        f.context.m_numeric = ",.";
        // The same catalogue without the declared types: the statements as written before.
        Catalogue plain = f.catalogue;
        plain.columnsOf = [lookup = f.catalogue.columnsOf](const std::string &name) {
            Catalogue::Columns columns = lookup(name);
            for (Catalogue::Column &c : columns)
                c.declared = {};
            return columns;
        };
        const std::string box = "insert into korax_pcp.lote_entrada (id_lote_entrada, peso, numero_caixa)"
                                " values (:id, :peso, :caixa)";
        const std::string warehouse = "insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values (:c, :n)";
        const std::string bulk = "insert into korax_pcp.lote_entrada (id_lote_entrada, peso, numero_caixa)"
                                 " select n, n * 0.013, n from (select rownum n from korax_mat.almoxarifado a,"
                                 " korax_mat.almoxarifado b where rownum <= " + std::to_string(bulkRows) + ")";
        const auto sqlOf = [](const std::string &oracle, const Catalogue &c) {
            return korax::server::dialect::translate(oracle, c).sql;
        };
        const std::string checkedBox = sqlOf(box, f.catalogue), plainBox = sqlOf(box, plain);
        const std::string checkedWarehouse = sqlOf(warehouse, f.catalogue), plainWarehouse = sqlOf(warehouse, plain);
        const std::string checkedBulk = sqlOf(bulk, f.catalogue), plainBulk = sqlOf(bulk, plain);
        if (checkedBox == plainBox || checkedBulk == plainBulk)
            throw std::runtime_error("the statements are written without their checks");

        std::vector<double> checked, unchecked, checkedSelect, uncheckedSelect;
        boundInserts(f.db, checkedBox, checkedWarehouse, rows);  // warm
        // 400 warehouses: their cross product feeds the bulk insert
        boundInserts(f.db, plainBox, plainWarehouse, 400);
        for (int r = 0; r < rounds; ++r) {
            checked.push_back(boundInserts(f.db, checkedBox, checkedWarehouse, rows));
            unchecked.push_back(boundInserts(f.db, plainBox, plainWarehouse, rows));
        }
        boundInserts(f.db, plainBox, plainWarehouse, 400);
        for (int r = 0; r < rounds; ++r) {
            checkedSelect.push_back(insertSelect(f.db, checkedBulk));
            uncheckedSelect.push_back(insertSelect(f.db, plainBulk));
        }
        std::printf("checked_insert_vs_unchecked_10k: %.3f (goal <= 2)\n",
                    bench::medianOf(checked) / bench::medianOf(unchecked));
        std::printf("checked_insert_select_vs_unchecked_100k: %.3f (goal <= 1.5)\n",
                    bench::medianOf(checkedSelect) / bench::medianOf(uncheckedSelect));
        std::fprintf(stderr, "bound inserts: %.1f ms checked, %.1f ms unchecked; insert-select %.1f ms, %.1f ms\n",
                     bench::medianOf(checked) * 1e3, bench::medianOf(unchecked) * 1e3,
                     bench::medianOf(checkedSelect) * 1e3, bench::medianOf(uncheckedSelect) * 1e3);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_checked_writes: %s\n", e.what());
        return 1;
    }
    return 0;
}
