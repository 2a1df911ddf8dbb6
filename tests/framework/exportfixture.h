#pragma once

#include "printpreviewfixture.h"
#include "rowsdataset.h"

#include "C_Print_Form5.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace korax::framework::test {

// The print window that performs exports, a temporary folder, and message boxes answered by
// m_answer (recorded in m_boxes). Nothing opens exported files: no opener, no display.
class ExportTest : public PrintPreviewTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Names in the folder, hidden ones included (a leftover temporary file shows here).
    QStringList folderEntries() const;

    // NAME text, QTY float, N integer, BIG 64-bit integer, DT date, DTT date-time, RAW blob;
    // row 0 holds values, row 1 nulls in every column.
    static std::unique_ptr<RowsDataSet> typedRows();

    QTemporaryDir m_dir;
    TF_Print_Form5 *m_window = nullptr;
    std::function<ui::ModalResult(const ui::MessageBoxRequest &)> m_answer;
};

} // namespace korax::framework::test
