#pragma once

#include "application.h"
#include "messagebox.h"

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class TF_RSumarioInventarioFisico;

// The inventory summary window on the small plant of summaryfixture, reached through the
// module's own connection ("Data_Base" of the shared data module, logged in by itself). One
// application object per test, with Brazilian separators; message boxes are answered and
// recorded, and what reaches the application's exception event is recorded.
class ReportWindowTest : public ::testing::Test
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static QString dataDir();

protected:
    void SetUp() override;
    void TearDown() override;

    // A new window as its launcher makes it (creation handler run), deleted after the test.
    TF_RSumarioInventarioFisico *createWindow();

    // Runs action on the first modal window of type T once its loop runs.
    template<typename T>
    void whenModal(std::function<void(T *)> action)
    {
        whenModalWidget([action](QWidget *widget) {
            if (auto *window = qobject_cast<T *>(widget)) {
                action(window);
                return true;
            }
            return false;
        });
    }
    // Drops the actions that found no modal window to act on.
    void cancelModalActions() { m_timers = std::make_unique<QObject>(); }
    static void flushDeferredDeletes();
    // Sends the focus into a control of the window, as a click would.
    static void focus(QWidget *control);

    std::unique_ptr<korax::ui::Application> m_app;
    QStringList m_errors;
    std::vector<korax::ui::MessageBoxRequest> m_boxes;
    TF_RSumarioInventarioFisico *m_window = nullptr;

private:
    void whenModalWidget(std::function<bool(QWidget *)> action);

    std::unique_ptr<QObject> m_timers;
};
