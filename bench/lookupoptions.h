#pragma once

// The start-up both lookup benchmarks share.

#include "benchoptions.h"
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

// The benchmark's main: a private, display-less Qt, figures with a "." decimal point
// whatever the user's locale (scripts read them), and a failure told on stderr.
inline int runLookupBench(int argc, char **argv, const char *program,
                          const std::function<int(const BenchOptions &)> &run)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    korax::runtime::ensurePrivateRuntimeDir();
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    try {
        return run(parseBenchOptions(argc, argv, program));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return 1;
    }
}

} // namespace bench
