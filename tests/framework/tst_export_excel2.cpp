#include "exportfixture.h"
#include "refusedtargets.h"
#include "workbookreader.h"

#include <korax/db/field.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

using namespace korax::framework::test;
using korax::db::FieldType;

namespace {

const QString kFailure =
    QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.");
const QString kCompleted = QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?");

QJsonObject cellAt(const QJsonObject &book, int row, int column)
{
    return book["rows"].toArray()[row].toArray()[column].toObject();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(ExportTest, Excel2WritesTheSheetHeaderAndCellsTypedByField)
{
    auto rows = typedRows();
    rows->field(1).setDisplayLabel(QStringLiteral("Quantidade (kg)"));
    m_window->exportar_excel2(rows.get(), path("summary.xlsx"));

    const QJsonObject book = readWorkbook(path("summary.xlsx"));
    EXPECT_EQ(book["sheets"].toArray(), QJsonArray({"Relatório", "Sheet2"}));
    ASSERT_EQ(book["rows"].toArray().size(), 3);
    const QStringList header = {"NAME", "Quantidade (kg)", "N", "BIG", "DT", "DTT", "RAW"};
    for (int c = 0; c < header.size(); ++c) {
        EXPECT_EQ(cellAt(book, 0, c)["v"].toString(), header[c]);
        EXPECT_EQ(cellAt(book, 0, c)["t"].toString(), "s");
    }
    struct Expected
    {
        int column;
        QString type;
        QJsonValue value;
        QJsonValue nullValue;
    };
    const Expected cases[] = {
        {0, "s", "Picanha ção", QJsonValue::Null}, // a null text is an empty cell
        {1, "n", 12.75, 0},
        {2, "n", 42, 0},
        {3, "s", "1099511627776", 0}, // wider than 32 bits: every digit kept as text; null is 0
        // A null date is the day count 0, which openpyxl reads back as a bare time.
        {4, "d", "2023-03-15T00:00:00", "00:00:00"},
        {5, "d", "2023-03-15T12:00:00", "00:00:00"},
        {6, "s", "abc", QJsonValue::Null}, // a type the table does not list: its text
    };
    for (const Expected &expected : cases) {
        SCOPED_TRACE(QJsonDocument(book["rows"].toArray()[2].toArray()).toJson().toStdString());
        EXPECT_EQ(cellAt(book, 1, expected.column)["t"].toString(), expected.type);
        EXPECT_EQ(cellAt(book, 1, expected.column)["v"], expected.value);
        EXPECT_EQ(cellAt(book, 2, expected.column)["v"], expected.nullValue);
    }
    EXPECT_EQ(cellAt(book, 1, 4)["f"].toString(), "dd/mm/yyyy");

    // The completion question, answered No: nothing is opened, nothing else shown.
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, kCompleted);
    EXPECT_EQ(m_boxes[0].caption, korax::ui::kCompletedCaption);
    EXPECT_EQ(m_boxes[0].buttons, korax::ui::MessageButtons::YesNo);
    EXPECT_EQ(m_boxes[0].icon, korax::ui::MessageIcon::Question);
    EXPECT_EQ(folderEntries(), QStringList{"summary.xlsx"});
}

TEST_F(ExportTest, Excel2OfAnEmptyQueryWritesOnlyTheHeaderAndOverwritesWithoutAsking)
{
    writeFile(path("empty.xlsx"), "old contents");
    RowsDataSet rows({{"A", FieldType::String}, {"B", FieldType::Float}}, 0, [](int) { return std::vector<QVariant>(); });
    rows.open();
    m_window->exportar_excel2(&rows, path("empty.xlsx"));

    const QJsonObject book = readWorkbook(path("empty.xlsx"));
    EXPECT_EQ(book["sheets"].toArray(), QJsonArray({"Relatório", "Sheet2"}));
    ASSERT_EQ(book["rows"].toArray().size(), 1);
    EXPECT_EQ(cellAt(book, 0, 0)["v"].toString(), "A");
    EXPECT_EQ(cellAt(book, 0, 1)["v"].toString(), "B");
    ASSERT_EQ(m_boxes.size(), 1u); // only the completion question
    EXPECT_EQ(m_boxes[0].text, kCompleted);
}

TEST_F(ExportTest, Excel2FailuresShowTheOneMessageAndLeaveTheOldFile)
{
    writeFile(path("kept.xlsx"), "old contents");
    QDir(m_dir.path()).mkdir("folder.xlsx");
    const QString cases[] = {
        path("missing/summary.xlsx"), // a folder that does not exist
        path("folder.xlsx"),          // a folder where the file should go
        QStringLiteral("   "),        // a path of blanks
        QString(),
    };
    for (const QString &target : cases) {
        SCOPED_TRACE(target.toStdString());
        m_boxes.clear();
        auto rows = typedRows();
        m_window->exportar_excel2(rows.get(), target);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].text, kFailure);
        EXPECT_EQ(m_boxes[0].buttons, korax::ui::MessageButtons::Ok);
        EXPECT_TRUE(m_errors.isEmpty());
    }
    EXPECT_EQ(readFile(path("kept.xlsx")), "old contents");
    EXPECT_EQ(folderEntries(), QStringList({"folder.xlsx", "kept.xlsx"}));
}

// exportar_excel2 asks nothing, so a read-only file is refused too; every refused target
// shows the one failure message and stays as it was.
TEST_F(ExportTest, Excel2RefusesTargetsThatAreNoRegularFileAndLeavesThemAlone)
{
    for (const auto &target : korax::test::makeRefusedTargets(m_dir.path(), ".xlsx")) {
        SCOPED_TRACE(target.name);
        m_boxes.clear();
        const auto before = korax::test::stateOf(target.path);
        auto rows = typedRows();
        m_window->exportar_excel2(rows.get(), target.path);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].text, kFailure);
        EXPECT_TRUE(m_errors.isEmpty());
        EXPECT_EQ(korax::test::stateOf(target.path), before);
    }
    for (const QString &name : folderEntries())
        EXPECT_FALSE(name.startsWith('.')) << "a temporary file stayed: " << name.toStdString();
}

TEST_F(ExportTest, Excel2TakesPathsWithSpacesAndAccentsAndManyRows)
{
    const int count = 100'000;
    RowsDataSet rows({{"ID", FieldType::Integer}, {"PESO", FieldType::Float}, {"PRODUTO", FieldType::String}}, count,
                     [](int r) -> std::vector<QVariant> {
                         return {qlonglong(r), r * 0.25, QStringLiteral("Produto %1").arg(r % 97)};
                     });
    rows.open();
    const QString target = path("Relatório de inventário 12.xlsx");
    m_window->exportar_excel2(&rows, target);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, kCompleted);

    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c",
                  "import sys, openpyxl\n"
                  "s = openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0]\n"
                  "last = None\n"
                  "n = 0\n"
                  "for row in s.iter_rows(values_only=True):\n"
                  "    n += 1; last = row\n"
                  "print(n, last)\n",
                  target});
    ASSERT_TRUE(python.waitForFinished(300'000));
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
              QStringLiteral("%1 (99999, 24999.75, 'Produto %2')").arg(count + 1).arg(99999 % 97));
}

TEST_F(ExportTest, AnsweringYesWithNoApplicationWarnsAndKeepsTheFile)
{
    m_answer = [](const korax::ui::MessageBoxRequest &request) {
        return request.buttons == korax::ui::MessageButtons::YesNo ? korax::ui::mrYes : korax::ui::mrOk;
    };
    auto rows = typedRows();
    m_window->exportar_excel2(rows.get(), path("open me.xlsx"));

    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[1].text, QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                                              "Verifique se algum destes softwares estão instalado!"));
    EXPECT_EQ(m_boxes[1].caption, korax::ui::kWarningCaption);
    EXPECT_EQ(m_boxes[1].icon, korax::ui::MessageIcon::Warning);
    EXPECT_EQ(readWorkbook(path("open me.xlsx"))["rows"].toArray().size(), 3);
    EXPECT_TRUE(m_errors.isEmpty());
}

TEST(OpenOfficeUrl, IsTheFilePathAfterThreeSlashesUnencoded)
{
    EXPECT_EQ(TF_Print_Form5::openOfficeUrl("/tmp/Relatório 1.xlsx"), "file:///tmp/Relatório 1.xlsx");
    EXPECT_EQ(TF_Print_Form5::openOfficeUrl("C:\\Dados\\a b.xlsx"), "file:///C:/Dados/a b.xlsx");
}
