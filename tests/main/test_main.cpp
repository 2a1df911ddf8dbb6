#include "runtimedir.h"
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

// Widgets need an application object; tests never need a display.
int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    korax::ui::ensurePrivateRuntimeDir();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
