#pragma once

#include "application.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

class QWidget;

// One application object per test; what reaches its exception event is recorded.
class BaseWindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the window and waits until it is the active one.
    static void showActive(QWidget *window);

    std::unique_ptr<korax::ui::Application> m_app;
    QStringList m_errors;
};
