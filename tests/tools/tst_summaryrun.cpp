// inventory-summary's work run in this process, watched for widgets: the report object
// needs no window.
#include "pdftext.h"

#include "summaryfixture.h"
#include "summaryoptions.h"
#include "summaryrun.h"

#include "moduleconventions.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts the widgets created while it is installed: every QWidget announces itself with a
// Create event as it is built.
class WidgetWatch : public QObject
{
public:
    WidgetWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~WidgetWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    int created = 0;
    QStringList classes;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Create && watched->isWidgetType()) {
            ++created;
            classes << QString::fromLatin1(watched->metaObject()->className());
        }
        return false;
    }
};

TEST(SummaryRun, WritesThePdfWithoutCreatingAnyWidget)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    summaryfixture::createServer(dir.filePath("server"));
    korax::runtime::overrideSeparators(QLatin1Char(','), QLatin1Char('.'));

    SummaryOptions options;
    options.serverName = dir.filePath("server");
    options.user = summaryfixture::kUser;
    options.password = summaryfixture::kPassword;
    options.rolePassword = summaryfixture::kRolePassword;
    options.inventory = 10;
    options.labels = true;
    options.pdfFile = dir.filePath("summary.pdf");

    {
        // The watch sees widgets: one made here is counted.
        WidgetWatch probe;
        delete new QWidget;
        ASSERT_EQ(probe.created, 1);
    }
    WidgetWatch watch;
    writeInventorySummary(options);
    EXPECT_EQ(watch.created, 0) << watch.classes.join(", ").toStdString();
    EXPECT_GT(QFile(options.pdfFile).size(), 1000);
    korax::report::test::expectValidPdf(options.pdfFile);
}

} // namespace
