#include "exportfixture.h"

#include <QDir>

namespace korax::framework::test {

void ExportTest::SetUp()
{
    PrintPreviewTest::SetUp();
    qputenv("KORAX_OPEN_PROGRAM", "/bin/false");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    m_answer = [](const ui::MessageBoxRequest &) { return ui::mrNo; };
    ui::setMessageBoxHook([this](const ui::MessageBoxRequest &request) {
        m_boxes.push_back(request);
        return m_answer(request);
    });
    m_window = TF_Print_Form5::create<TF_Print_Form5>();
}

void ExportTest::TearDown()
{
    delete m_window;
    qunsetenv("KORAX_OPEN_PROGRAM");
    PrintPreviewTest::TearDown();
}

QStringList ExportTest::folderEntries() const
{
    return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

std::unique_ptr<RowsDataSet> ExportTest::typedRows()
{
    using korax::db::FieldType;
    auto rows = std::make_unique<RowsDataSet>(
        std::vector<RowsDataSet::Column>{{"NAME", FieldType::String},
                                         {"QTY", FieldType::Float},
                                         {"N", FieldType::Integer},
                                         {"BIG", FieldType::Integer},
                                         {"DT", FieldType::Date},
                                         {"DTT", FieldType::DateTime},
                                         {"RAW", FieldType::Blob}},
        2, [](int row) -> std::vector<QVariant> {
            if (row == 1)
                return std::vector<QVariant>(7);
            // 45000 is 15/03/2023; .5 is noon.
            return {QStringLiteral("Picanha ção"), 12.75, qlonglong(42), qlonglong(1) << 40, 45000.0, 45000.5,
                    QByteArray("abc")};
        });
    rows->open();
    return rows;
}

} // namespace korax::framework::test
