#pragma once

#include <QString>

#include <memory>

namespace korax::office {

// An xlsx workbook written row by row (memory stays flat whatever the row count) into a
// temporary file beside the target; save() moves it over the target, so a failure leaves the
// old file as it was. Cells must be written in row order within a sheet.
class XlsxWorkbook
{
public:
    // Throws OfficeError when the target's folder cannot take the file.
    explicit XlsxWorkbook(const QString &targetPath);
    ~XlsxWorkbook(); // an unsaved workbook leaves nothing behind
    XlsxWorkbook(const XlsxWorkbook &) = delete;
    XlsxWorkbook &operator=(const XlsxWorkbook &) = delete;

    // Appends a sheet and returns its index; an empty name takes the writer's "SheetN".
    int addWorksheet(const QString &name = QString());

    void writeText(int sheet, int row, int column, const QString &text);
    void writeNumber(int sheet, int row, int column, double value);
    void writeInteger(int sheet, int row, int column, qint64 value);
    // A day count from 30/12/1899, shown as a date (and time when it has one).
    void writeDateTime(int sheet, int row, int column, double dayCount);

    // Closes the workbook and moves it over the target. Throws OfficeError.
    void save();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace korax::office
