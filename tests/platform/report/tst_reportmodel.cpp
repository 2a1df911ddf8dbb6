/*
 * Checks the report's plain data and the font lookup without laying out a page. The tests build a
 * Report by hand, ask it for names, defaults and elements, and compare the answers, pointers
 * included, with what was put in. The default file test changes HOME for the whole process and
 * puts it back before it compares anything.
 */
#include "model/report.h"

#include "font/fontface.h"

#include <QFileInfo>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace korax::report;

TEST(ReportModel, NamesDevicesAsTheWindowsSetThem)
{
    const std::vector<std::pair<DeviceType, QString>> cases{
        {DeviceType::Screen, "Screen"}, {DeviceType::Printer, "Printer"}, {DeviceType::PdfFile, "PDFFile"}};
    for (const auto &[type, name] : cases) {
        EXPECT_EQ(deviceTypeName(type), name);
        // The way back ignores case: "pdffile" still finds PdfFile, while deviceTypeName gives the
        // exact spelling "PDFFile".
        EXPECT_EQ(deviceTypeFromName(name.toLower()), type);
    }
    EXPECT_THROW(deviceTypeFromName("Fax"), std::invalid_argument);
}

TEST(ReportModel, StartsWithTheEngineDefaults)
{
    Report report;
    EXPECT_EQ(report.documentName, "Report");
    EXPECT_EQ(report.deviceType, DeviceType::Screen);
    EXPECT_TRUE(Report::defaultFileName().endsWith("/Report.pdf"));
}

TEST(ReportModel, DefaultFileLiesInAFolderThatExists)
{
    // A fresh account: HOME with no Documents folder.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    const QString withoutDocuments = Report::defaultFileName();
    // The folder appears between the two calls, so the second answer also shows that the path is
    // worked out at each call and not remembered from the first.
    QDir(home.path()).mkdir("Documents");
    const QString withDocuments = Report::defaultFileName();
    qputenv("HOME", oldHome);
    EXPECT_EQ(withoutDocuments, QDir(home.path()).filePath("Report.pdf"));
    EXPECT_EQ(withDocuments, QDir(home.path()).filePath("Documents/Report.pdf"));
}

TEST(ReportModel, FindsElementsByNameAcrossBandsAndGroups)
{
    Report report;
    Label label;
    label.name = "ppLabel7";
    report.pageHeader.add(label);
    Group group;
    SubReport sub;
    sub.name = "subRelatorioCaixas";
    group.footer.name = "RodapeProduto";
    group.footer.add(sub);
    // push_back stores a copy, so the footer has to be filled before this line; later changes to
    // the local group would not reach the report.
    report.groups.push_back(group);

    Report copy = report; // plain data: the copy is independent
    copy.setElementVisible("ppLabel7", false);
    EXPECT_TRUE(elementBase(*report.findElement("ppLabel7")).visible);
    EXPECT_FALSE(elementBase(*copy.findElement("ppLabel7")).visible);
    EXPECT_TRUE(std::holds_alternative<SubReport>(*report.findElement("subRelatorioCaixas")));
    // Comparing addresses shows that the search returns the report's own band, so a change made
    // through the pointer changes the report.
    EXPECT_EQ(report.findBand("RodapeProduto"), &report.groups[0].footer);
    EXPECT_EQ(report.findElement("nothing"), nullptr);
    EXPECT_THROW(report.setElementVisible("nothing", true), std::out_of_range);
}

TEST(ReportModel, DrawsArialWithLiberationSans)
{
    ReportFont font;
    font.family = "Arial";
    font.pointSize = 8;
    font.bold = true;
    // fontconfig finds the file; the family is never a path written in the code.
    const FontFace &face = FontFace::of(font);
    EXPECT_TRUE(QFileInfo(face.fileName()).fileName().startsWith("LiberationSans-Bold")) << face.fileName().toStdString();
    EXPECT_EQ(face.postScriptName(), "LiberationSans-Bold");
    EXPECT_FALSE(face.italic());
    EXPECT_EQ(&FontFace::of(font), &face); // loaded once per process
    font.italic = true;
    EXPECT_TRUE(FontFace::of(font).italic());
    // 8 points are 2822 microns.
    EXPECT_EQ(FontFace::emMicrons(font), 2822);
}
