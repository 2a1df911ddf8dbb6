#include "uitestsupport.h"

#include "guard.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

namespace korax::ui::test {

void UiTest::SetUp()
{
    m_app = std::make_unique<Application>();
    setMessageBoxHook([this](const MessageBoxRequest &request) {
        m_boxes.push_back(request);
        return m_boxAnswer;
    });
    m_app->setExceptionEvent([this](QObject *, std::exception_ptr error) {
        m_errors << exceptionMessage(error);
    });
}

void UiTest::TearDown()
{
    setMessageBoxHook(nullptr);
    m_app.reset();
}

void UiTest::showActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

void UiTest::queue(std::function<void()> action)
{
    QTimer::singleShot(0, std::move(action));
}

} // namespace korax::ui::test
