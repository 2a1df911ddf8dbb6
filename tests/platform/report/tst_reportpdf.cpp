#include "pdftext.h"
#include "reportfixture.h"

#include "model/reporterror.h"
#include "render/pdfdevice.h"
#include "viewer/reportprinter.h"

#include <QDir>
#include <QFile>
#include <filesizelimit.h>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace korax::report;
using namespace korax::report::test;

TEST(ReportPdf, WritesRealTextThatReadsBack)
{
    QTemporaryDir dir;
    ListFixture f;
    f.report.page = PageSetup{"A4", Orientation::Landscape, 296863, 210079, 6350, 6350, 6350, 8890};
    std::get<Label>(f.report.pageHeader.elements[0]).text = "Sumário de Inventário";
    f.addRows(60, 1234.5);
    const QString file = dir.filePath("list.pdf");
    pdfdevice::write(*f.engine, file);

    const auto text = pdfText(file);
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    const QStringList pages = text->split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), f.engine->pageCount());
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("Sumário de Inventário"));
    EXPECT_TRUE(pages[1].contains("Sumário de Inventário"));
    EXPECT_TRUE(pages[0].contains("Row 1 "));
    EXPECT_TRUE(text->contains("Row 60"));
    EXPECT_TRUE(pages[0].contains("1.234,50"));
    EXPECT_TRUE(pages.last().contains("74.070,00"));
    EXPECT_TRUE(pages.last().contains("05/03/2026"));
}

TEST(ReportPdf, UnwritablePathFailsAndLeavesNothing)
{
    QTemporaryDir dir;
    ListFixture f;
    f.addRows(3);
    const QString file = dir.filePath("missing/folder/list.pdf");
    EXPECT_THROW(pdfdevice::write(*f.engine, file), korax::report::ReportError);
    EXPECT_FALSE(QFile::exists(file));
}

TEST(ReportPdf, aFullDiskFailsAndKeepsTheFileThatWasThere)
{
    QTemporaryDir dir;
    ListFixture f;
    f.addRows(60, 1234.5);
    const QString file = dir.filePath("list.pdf");
    pdfdevice::write(*f.engine, file);
    const QByteArray good = [&] {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }();
    ASSERT_GT(good.size(), 4096);
    {
        const korax::test::FileSizeLimit limit(good.size() / 2);
        EXPECT_THROW(pdfdevice::write(*f.engine, file), korax::report::ReportError);
    }
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), good);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.pdf"});
}

TEST(ReportPdf, PrinterToFileHonoursRangeAndCopies)
{
    QTemporaryDir dir;
    ListFixture f;
    f.report.textFileName = dir.filePath("printed.pdf");
    f.addRows(150);
    ASSERT_GE(f.engine->pageCount(), 3);

    QPrinter printer(QPrinter::HighResolution);
    reportprinter::preparePrinter(printer, f.report, true);
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName(), f.report.textFileName);
    EXPECT_EQ(printer.docName(), "Report");
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    printer.setCopyCount(2);
    reportprinter::print(*f.engine, printer);

    const auto text = pdfText(f.report.textFileName);
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    const QStringList pages = text->split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 4);
    const QStringList expectedPageNo{"2", "3", "2", "3"};
    for (int i = 0; i < 4; ++i) {
        const QString lastLine = pages[i].trimmed().split('\n').last();
        EXPECT_TRUE(lastLine.trimmed().endsWith(expectedPageNo[i])) << lastLine.toStdString();
    }
}

TEST(ReportPdf, DefaultsPrintToFileToDocumentsReportPdf)
{
    ListFixture f;
    f.report.page.orientation = Orientation::Landscape;
    std::swap(f.report.page.paperWidth, f.report.page.paperHeight);
    QPrinter printer;
    reportprinter::preparePrinter(printer, f.report, true);
    EXPECT_EQ(printer.outputFileName(), Report::defaultFileName());
    EXPECT_TRUE(Report::defaultFileName().endsWith("/Report.pdf"));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
}
