#pragma once

#include "application.h"
#include "messagebox.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace korax::ui::test {

// One application object per test; message boxes are recorded and answered
// instead of shown, and exceptions reaching the exception event are recorded.
class UiTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the window and waits until it is the active one.
    static void showActive(QWidget *window);
    // Runs action from the event loop once the current (modal) loop is running.
    static void queue(std::function<void()> action);

    std::unique_ptr<Application> m_app;
    std::vector<MessageBoxRequest> m_boxes;
    QStringList m_errors;
    ModalResult m_boxAnswer = mrOk;
};

} // namespace korax::ui::test
