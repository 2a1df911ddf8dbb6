#include "basewindowtest.h"

#include "guard.h"

#include <QTest>
#include <QWidget>

void BaseWindowTest::SetUp()
{
    m_app = std::make_unique<korax::ui::Application>();
    m_app->setExceptionEvent([this](QObject *, std::exception_ptr error) {
        m_errors << korax::ui::exceptionMessage(error);
    });
}

void BaseWindowTest::TearDown()
{
    m_app.reset();
}

void BaseWindowTest::showActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}
