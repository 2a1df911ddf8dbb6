#include "exportfixture.h"
#include "workbookreader.h"

#include "officeerror.h"
#include "refusedtargets.h"

#include <korax/db/field.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>

using namespace korax::framework::test;
using korax::db::FieldType;

namespace {

// A temporary folder of this process for the offices' profiles (korax-office-*), so that
// offices of other tests running at the same time do not count as ours.
const QTemporaryDir &officeTemp()
{
    static const QTemporaryDir dir = [] {
        QTemporaryDir made;
        qputenv("TMPDIR", made.path().toLocal8Bit());
        return made;
    }();
    return dir;
}

// LibreOffice processes of this test's own offices.
int runningOffices()
{
    QProcess ps;
    ps.start("pgrep", {"-f", officeTemp().path() + "/korax-office-"});
    ps.waitForFinished();
    return QString::fromUtf8(ps.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).size();
}

} // namespace

// The spreadsheet application is the headless LibreOffice Calc, reached over a local pipe.
class CalcExportTest : public ExportTest
{
protected:
    void SetUp() override
    {
        officeTemp();
        ExportTest::SetUp();
    }
};

TEST_F(CalcExportTest, CellsAreTypedByTheirTextUnderTheLocaleAndColumnsWidened)
{
    RowsDataSet rows({{"PRODUTO", FieldType::String},
                      {"TEXTO", FieldType::String},
                      {"PESO", FieldType::Float},
                      {"DATA", FieldType::Date},
                      {"EXTRA", FieldType::String}},
                     2, [](int r) -> std::vector<QVariant> {
                         if (r == 0)
                             return {QStringLiteral("Costela bovina com osso"), QStringLiteral("1,5"), 2.25,
                                     45000.0, QStringLiteral("x")};
                         return {QStringLiteral("A"), QStringLiteral("15/03/2023"), QVariant(), QVariant(),
                                 QStringLiteral("y")};
                     });
    rows.open();
    m_window->exportar_excel(&rows, path("calc export.xlsx"), 4); // the leading four fields

    const QJsonObject book = readWorkbook(path("calc export.xlsx"));
    const QJsonArray table = book["rows"].toArray();
    ASSERT_EQ(table.size(), 3);
    ASSERT_EQ(table[0].toArray().size(), 4);
    auto cell = [&](int r, int c) { return table[r].toArray()[c].toObject(); };
    EXPECT_EQ(cell(0, 0)["v"].toString(), "PRODUTO");
    EXPECT_EQ(cell(0, 3)["v"].toString(), "DATA");
    EXPECT_EQ(cell(1, 0)["v"].toString(), "Costela bovina com osso");
    EXPECT_EQ(cell(1, 1)["t"].toString(), "n"); // "1,5" under the Brazilian separators
    EXPECT_EQ(cell(1, 1)["v"].toDouble(), 1.5);
    EXPECT_EQ(cell(1, 2)["v"].toDouble(), 2.25);
    EXPECT_EQ(cell(1, 3)["t"].toString(), "d");
    EXPECT_EQ(cell(1, 3)["v"].toString(), "2023-03-15T00:00:00");
    EXPECT_EQ(cell(2, 1)["t"].toString(), "d"); // a text that reads as a date
    EXPECT_EQ(cell(2, 1)["v"].toString(), "2023-03-15T00:00:00");
    EXPECT_EQ(cell(2, 2)["v"].toDouble(), 0.0); // a null number reads as 0 and becomes one

    // Column A: the value's 23 characters + 10; column B keeps the default (wider than "TEXTO" and "1,5").
    const QJsonObject widths = book["widths"].toObject();
    EXPECT_NEAR(widths["A"].toDouble(), 33.0, 1.5); // Calc stores widths in its own units
    EXPECT_LT(widths["B"].toDouble(), 13.0);
    ASSERT_FALSE(m_boxes.empty());
    EXPECT_EQ(m_boxes.back().text, "Relatório exportado com sucesso");
    EXPECT_EQ(runningOffices(), 0);
}

TEST_F(CalcExportTest, AnEmptyQueryGivesAWorkbookWithoutHeader)
{
    RowsDataSet rows({{"A", FieldType::String}}, 0, [](int) { return std::vector<QVariant>(); });
    rows.open();
    m_window->exportar_excel(&rows, path("empty.xlsx"), 0);
    const QJsonObject book = readWorkbook(path("empty.xlsx"));
    EXPECT_EQ(book["sheets"].toArray().size(), 1);
    EXPECT_TRUE(book["rows"].toArray().isEmpty());
    EXPECT_EQ(runningOffices(), 0);
}

TEST_F(CalcExportTest, NoAnswerToTheOverwriteQuestionStartsNothing)
{
    QFile old(path("old.xlsx"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    auto rows = typedRows();
    m_window->exportar_excel(rows.get(), path("old.xlsx"), 0);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text,
              QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
}

TEST_F(CalcExportTest, TargetsThatAreNoRegularFileAreRefusedBeforeTheOfficeStarts)
{
    m_answer = [](const korax::ui::MessageBoxRequest &) { return korax::ui::mrYes; };
    for (const auto &target : korax::test::makeRefusedTargets(m_dir.path(), ".xlsx")) {
        SCOPED_TRACE(target.name);
        auto rows = typedRows();
        const auto before = korax::test::stateOf(target.path);
        if (target.name == "a read-only file") {
            // Confirmed at the question, as an office application asks: replaced, mode kept.
            m_window->exportar_excel(rows.get(), target.path, 0);
            EXPECT_EQ(readWorkbook(target.path)["sheets"].toArray().size(), 1);
            EXPECT_EQ(korax::test::stateOf(target.path).mode, before.mode);
            continue;
        }
        try {
            m_window->exportar_excel(rows.get(), target.path, 0);
            ADD_FAILURE() << "exported onto " << target.path.toStdString();
        } catch (const korax::office::OfficeError &e) {
            EXPECT_NE(std::string(e.what()).find(target.cause), std::string::npos) << e.what();
        }
        EXPECT_EQ(korax::test::stateOf(target.path), before);
    }
    EXPECT_EQ(runningOffices(), 0);
}

TEST_F(CalcExportTest, FailuresPropagateAndLeaveNoOfficeRunning)
{
    m_answer = [](const korax::ui::MessageBoxRequest &) { return korax::ui::mrYes; };
    auto rows = typedRows();
    // An unwritable target: refused before the office starts.
    QDir(m_dir.path()).mkdir("folder.xlsx");
    EXPECT_THROW(m_window->exportar_excel(rows.get(), path("folder.xlsx"), 0), korax::office::OfficeError);
    EXPECT_EQ(runningOffices(), 0);
    // More columns than the query has.
    rows->first();
    EXPECT_THROW(m_window->exportar_excel(rows.get(), path("wide.xlsx"), 9), std::out_of_range);
    EXPECT_FALSE(QFile::exists(path("wide.xlsx")));
    EXPECT_EQ(runningOffices(), 0);
    // LibreOffice missing.
    qputenv("KORAX_SOFFICE", "/nonexistent/soffice");
    EXPECT_THROW(m_window->exportar_excel(rows.get(), path("none.xlsx"), 0), korax::office::OfficeError);
    qunsetenv("KORAX_SOFFICE");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(m_window->cursor().shape(), Qt::ArrowCursor);
}
