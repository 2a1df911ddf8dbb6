#include "printpreviewfixture.h"

#include "guard.h"
#include "moduleconventions.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace korax::framework::test {

SmallReport::SmallReport(int rows)
{
    report.name = QStringLiteral("ppSmall");
    report.pipeline = &data;
    report.beforePrint = [this] { ++starts; };
    report.detail.name = QStringLiteral("detail");
    report.detail.height = 5000;
    report::DBText name;
    name.name = QStringLiteral("name");
    name.field = QStringLiteral("NAME");
    name.top = 500;
    name.width = 60000;
    report.detail.add(name);
    for (int i = 1; i <= rows; ++i)
        data.addRow({QStringLiteral("Row %1").arg(i)});
}

void PrintPreviewTest::SetUp()
{
    m_app = std::make_unique<ui::Application>();
    // Plain separators, whatever the machine's locale.
    korax::runtime::overrideSeparators(QLatin1Char(','), QLatin1Char('.'));
    ui::setMessageBoxHook([this](const ui::MessageBoxRequest &request) {
        m_boxes.push_back(request);
        return ui::mrOk;
    });
    m_app->setExceptionEvent([this](QObject *, std::exception_ptr error) {
        m_errors << ui::exceptionMessage(error);
    });
}

void PrintPreviewTest::TearDown()
{
    ui::setMessageBoxHook(nullptr);
    flushDeferredDeletes();
    m_app.reset();
}

void PrintPreviewTest::queue(std::function<void()> action)
{
    QTimer::singleShot(0, std::move(action));
}

bool PrintPreviewTest::waitActive(QWidget *window)
{
    return QTest::qWaitForWindowActive(window);
}

void PrintPreviewTest::flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace korax::framework::test
