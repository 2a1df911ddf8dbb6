#include "runtimedir.h"
#include <QApplication>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

// Widgets need an application object; tests never need a display.
int main(int argc, char **argv)
{
    // CTest names the run's locale: it becomes the whole process's, and its children's.
    if (const char *locale = std::getenv("KORAX_TEST_LOCALE")) {
        setenv("LANG", locale, 1);
        setenv("LC_ALL", locale, 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    korax::runtime::ensurePrivateRuntimeDir();
    QApplication app(argc, argv);
    // The application took the locale CTest pinned; a missing one would quietly be "C" and
    // the run under the plant's locale would prove nothing.
    const char *wanted = std::getenv("LC_ALL");
    const char *taken = std::setlocale(LC_ALL, nullptr);
    if (wanted && std::string(wanted).rfind("pt_BR", 0) == 0
        && std::string(taken ? taken : "").rfind("pt_BR", 0) != 0) {
        std::fprintf(stderr, "the locale %s is not installed: run scripts/setup\n", wanted);
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
