#pragma once

#include "application.h"
#include "messagebox.h"
#include "model/report.h"
#include "model/tabledatasource.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

class QWidget;

// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace korax::framework::test {

// A list report over rows held in memory: one line per row, several pages.
struct SmallReport
{
    explicit SmallReport(int rows = 200);

    report::TableDataSource data{{{"NAME", report::FieldKind::Text}}};
    report::Report report;
    // How many times the report has run from its first record.
    int starts = 0;
};

// One application object per test; message boxes are answered, not shown, and exceptions that
// reach the application's exception event are recorded.
class PrintPreviewTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs action from the event loop, once the modal loop that follows is running.
    static void queue(std::function<void()> action);
    // Waits until the window is the active one; false on time-out.
    static bool waitActive(QWidget *window);
    // Handles the deferred deletes posted so far.
    static void flushDeferredDeletes();

    std::unique_ptr<ui::Application> m_app;
    QStringList m_errors;
    std::vector<ui::MessageBoxRequest> m_boxes;
};

} // namespace korax::framework::test
