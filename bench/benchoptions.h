#pragma once

// The command line the benchmark programs share: [--quick] [--data-root DIR] [--runs N].

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace bench {

struct BenchOptions
{
    bool quick = false;
    QString dataRoot;
    int runs = 5;
};

// The data root defaults to $KORAX_BENCH_CACHE, which scripts/bench sets, else
// /tmp/korax-bench-data.
inline BenchOptions parseBenchOptions(int argc, char **argv, const char *program)
{
    BenchOptions options;
    const char *root = std::getenv("KORAX_BENCH_CACHE");
    options.dataRoot = QString::fromLocal8Bit(root && *root ? root : "/tmp/korax-bench-data");
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quick")
            options.quick = true;
        else if (arg == "--data-root" && i + 1 < argc)
            options.dataRoot = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--runs" && i + 1 < argc)
            options.runs = std::max(1, std::atoi(argv[++i]));
        else
            throw std::runtime_error(std::string("usage: ") + program + " [--quick] [--data-root DIR] [--runs N]");
    }
    return options;
}

} // namespace bench
