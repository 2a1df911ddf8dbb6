#pragma once

#include "viewer/printdialog.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace korax::report::test {

// Runs an action on the print dialog once its modal loop has started.
inline void onPrintDialog(std::function<void(PrintDialog *)> action)
{
    QTimer::singleShot(0, [action] {
        auto *dialog = qobject_cast<PrintDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        action(dialog);
    });
}

} // namespace korax::report::test
