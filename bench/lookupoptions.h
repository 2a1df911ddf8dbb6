#pragma once

// The command line and the start-up both lookup benchmarks share.

#include "runtimedir.h"

#include <QApplication>
#include <QString>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

namespace bench {

struct LookupOptions
{
    bool quick = false;
    QString dataRoot;
    int runs = 5;
};

// [--quick] [--data-root DIR] [--runs N]; the data root defaults to $KORAX_BENCH_CACHE, which
// scripts/bench sets, else /tmp/korax-bench-data.
inline LookupOptions parseLookupOptions(int argc, char **argv, const char *program)
{
    LookupOptions options;
    const char *root = std::getenv("KORAX_BENCH_CACHE");
    options.dataRoot = QString::fromLocal8Bit(root ? root : "/tmp/korax-bench-data");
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

// The benchmark's main: a private, display-less Qt, figures with a "." decimal point
// whatever the user's locale (scripts read them), and a failure told on stderr.
inline int runLookupBench(int argc, char **argv, const char *program,
                          const std::function<int(const LookupOptions &)> &run)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    korax::ui::ensurePrivateRuntimeDir();
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    try {
        return run(parseLookupOptions(argc, argv, program));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return 1;
    }
}

} // namespace bench
