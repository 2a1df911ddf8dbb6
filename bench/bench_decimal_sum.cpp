// The embedded server's decimal SUM (ora_sum) against SQLite's own binary sum of the same
// REAL column: 100,000 box weights of two decimals, as the plant weighs them. Rounds
// alternate, best of each. Prints "NAME: VALUE (goal OP LIMIT)".
#include "functions.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>

namespace {

class Context : public korax::server::sqlite::FunctionContext
{
public:
    std::string user() const override { return "BENCH"; }
    std::string nlsDateFormat() const override { return "DD/MM/YYYY"; }
    double now() const override { return 46388; }
};

void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(text);
    }
}

// Seconds for one run of the statement, its one value in `value`.
double timed(sqlite3 *db, const char *sql, double &value)
{
    const auto start = std::chrono::steady_clock::now();
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK || sqlite3_step(s) != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
    value = sqlite3_column_double(s, 0);
    sqlite3_finalize(s);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main()
{
    try {
        Context context;
        sqlite3 *db = nullptr;
        sqlite3_open(":memory:", &db);
        if (!korax::server::sqlite::registerFunctions(db, &context))
            throw std::runtime_error("the functions were refused");
        exec(db, "CREATE TABLE caixa (peso REAL NOT NULL)");
        exec(db, "BEGIN");
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO caixa VALUES (?1)", -1, &insert, nullptr);
        std::mt19937_64 random(7);
        std::uniform_int_distribution<int> centigrams(800, 3000);
        long long exactCentigrams = 0;
        for (int i = 0; i < 100000; ++i) {
            const int w = centigrams(random);
            exactCentigrams += w;
            sqlite3_bind_double(insert, 1, w / 100.0);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        exec(db, "COMMIT");

        double decimalBest = 1e30, realBest = 1e30, decimalSum = 0, realSum = 0;
        for (int round = 0; round < 15; ++round) {
            decimalBest = std::min(decimalBest, timed(db, "SELECT ora_sum(peso) FROM caixa", decimalSum));
            realBest = std::min(realBest, timed(db, "SELECT sum(peso) FROM caixa", realSum));
        }
        const double exact = double(exactCentigrams) / 100.0;
        std::fprintf(stderr, "# 100000 weights: decimal %.4f s = %.2f, SQLite's sum %.4f s = %.17g\n", decimalBest,
                     decimalSum, realBest, realSum);
        if (decimalSum != exact)
            throw std::runtime_error("the decimal sum is not the exact one");
        std::printf("decimal_sum_vs_real_sum_100k: %.2f (goal <= 2)\n", decimalBest / realBest);
        sqlite3_close(db);
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_decimal_sum: %s\n", error.what());
        return 1;
    }
}
