// The server's front end (tokenize, read, resolve names and types, write SQLite text)
// on the module's statements, against SQLite preparing the text it writes: reading
// the Oracle dialect must cost no more than SQLite's own reading of the result.
//
//   bench_frontend [--quick]
//
// Prints "NAME: VALUE (goal GOAL)" lines.

#include "fixture.h"

#include "translator.h"

#include <sqlite3.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <time.h>
#include <vector>

namespace {

// Processor time of this process: the machines are noisy.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char **argv)
{
    // Figures are read by scripts: a "." decimal point whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int rounds = quick ? 200 : 2000;
    std::vector<std::string> statements;
    for (const char *name : {"Q_Relatorio.sql", "Q_Caixas.sql", "Q_Inventario.sql", "PesquisaInventario.sql"})
        statements.push_back(readFile(std::string(KORAX_REPORTS_DIR) + "/" + name));

    korax::server::dialect::test::Fixture f;
    // The server keeps each table's columns for the session; so does this catalogue.
    auto cache = std::make_shared<std::map<std::string, korax::server::dialect::Catalogue::Columns>>();
    f.catalogue.columnsOf = [cache, lookup = f.catalogue.columnsOf](const std::string &name) {
        auto it = cache->find(name);
        if (it == cache->end())
            it = cache->emplace(name, lookup(name)).first;
        return it->second;
    };
    std::vector<std::string> emitted;
    try {
        for (const std::string &s : statements)
            emitted.push_back(korax::server::dialect::translate(s, f.catalogue).sql);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_frontend: %s\n", e.what());
        return 1;
    }
    // Both sides once before timing: the catalogue's answers and SQLite's schema are warm.
    for (const std::string &sql : emitted) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(f.db, sql.c_str(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "bench_frontend: %s\n", sqlite3_errmsg(f.db));
            return 1;
        }
        sqlite3_finalize(st);
    }

    std::size_t sink = 0;
    const double frontStart = cpuSeconds();
    for (int r = 0; r < rounds; ++r)
        for (const std::string &s : statements)
            sink += korax::server::dialect::translate(s, f.catalogue).sql.size();
    const double front = cpuSeconds() - frontStart;

    const double prepareStart = cpuSeconds();
    for (int r = 0; r < rounds; ++r)
        for (const std::string &sql : emitted) {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(f.db, sql.c_str(), int(sql.size()), &st, nullptr);
            sink += st != nullptr;
            sqlite3_finalize(st);
        }
    const double prepare = cpuSeconds() - prepareStart;

    std::printf("frontend_vs_sqlite_prepare: %.3f (goal <= 1)\n", front / prepare);
    std::fprintf(stderr, "front end %.1f us, SQLite prepare %.1f us per statement (%zu)\n",
                 front * 1e6 / (rounds * statements.size()), prepare * 1e6 / (rounds * statements.size()), sink);
    return 0;
}
