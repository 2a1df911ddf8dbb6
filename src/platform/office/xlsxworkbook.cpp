#include "xlsxworkbook.h"

#include "officeerror.h"
#include "replacefile.h"

#include <QFile>

#include <xlsxwriter.h>

#include <clocale>
#include <cmath>
#include <locale.h>
#include <vector>

namespace korax::office {

struct XlsxWorkbook::Private
{
    QString target;
    QString temporary;
    QByteArray temporaryName;
    lxw_workbook *workbook = nullptr;
    std::vector<lxw_worksheet *> sheets;
    lxw_format *dateFormat = nullptr;
    lxw_format *dateTimeFormat = nullptr;

    lxw_worksheet *sheet(int index) const
    {
        if (index < 0 || index >= int(sheets.size()))
            throw OfficeError("No such worksheet.");
        return sheets[size_t(index)];
    }
};

namespace {

// The writer prints numbers with the C library's locale: under a locale with a decimal comma
// (pt_BR, the plant's) the file would be corrupt. Every call into it runs under "C" numerics.
class CNumerics
{
public:
    CNumerics()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        m_previous = uselocale(c);
    }
    ~CNumerics() { uselocale(m_previous); }
    CNumerics(const CNumerics &) = delete;
    CNumerics &operator=(const CNumerics &) = delete;

private:
    locale_t m_previous;
};

void check(lxw_error error, int row, int column)
{
    if (error != LXW_NO_ERROR)
        throw OfficeError(QStringLiteral("Cannot write the cell at row %1, column %2: %3")
                              .arg(row + 1)
                              .arg(column + 1)
                              .arg(QString::fromUtf8(lxw_strerror(error)))
                              .toStdString());
}

} // namespace

XlsxWorkbook::XlsxWorkbook(const QString &targetPath)
    : d(std::make_unique<Private>())
{
    const CNumerics numerics;
    d->target = targetPath;
    d->temporary = reserveTemporaryBeside(targetPath);
    d->temporaryName = QFile::encodeName(d->temporary);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    d->workbook = workbook_new_opt(d->temporaryName.constData(), &options);
    if (!d->workbook) {
        QFile::remove(d->temporary);
        throw OfficeError("The spreadsheet writer could not start a workbook.");
    }
    d->dateFormat = workbook_add_format(d->workbook);
    format_set_num_format(d->dateFormat, "dd/mm/yyyy");
    d->dateTimeFormat = workbook_add_format(d->workbook);
    format_set_num_format(d->dateTimeFormat, "dd/mm/yyyy hh:mm:ss");
}

XlsxWorkbook::~XlsxWorkbook()
{
    const CNumerics numerics;
    if (d->workbook) {
        // Closing writes the file; an unsaved workbook is thrown away with it.
        workbook_close(d->workbook);
        QFile::remove(d->temporary);
    }
}

int XlsxWorkbook::addWorksheet(const QString &name)
{
    const CNumerics numerics;
    const QByteArray utf8 = name.toUtf8();
    lxw_worksheet *sheet = workbook_add_worksheet(d->workbook, name.isEmpty() ? nullptr : utf8.constData());
    if (!sheet)
        throw OfficeError(QStringLiteral("Cannot add the worksheet '%1'.").arg(name).toStdString());
    d->sheets.push_back(sheet);
    return int(d->sheets.size()) - 1;
}

void XlsxWorkbook::writeText(int sheet, int row, int column, const QString &text)
{
    const CNumerics numerics;
    if (text.isEmpty()) {
        // The writer refuses empty strings; an empty text cell is a blank one.
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    check(worksheet_write_string(d->sheet(sheet), lxw_row_t(row), lxw_col_t(column), utf8.constData(), nullptr),
          row, column);
}

void XlsxWorkbook::writeNumber(int sheet, int row, int column, double value)
{
    const CNumerics numerics;
    check(worksheet_write_number(d->sheet(sheet), lxw_row_t(row), lxw_col_t(column), value, nullptr), row, column);
}

void XlsxWorkbook::writeInteger(int sheet, int row, int column, qint64 value)
{
    writeNumber(sheet, row, column, double(value));
}

void XlsxWorkbook::writeDateTime(int sheet, int row, int column, double dayCount)
{
    const CNumerics numerics;
    lxw_format *format = dayCount == std::floor(dayCount) ? d->dateFormat : d->dateTimeFormat;
    check(worksheet_write_number(d->sheet(sheet), lxw_row_t(row), lxw_col_t(column), dayCount, format), row,
          column);
}

void XlsxWorkbook::save()
{
    const CNumerics numerics;
    lxw_workbook *workbook = d->workbook;
    d->workbook = nullptr;
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR) {
        QFile::remove(d->temporary);
        throw OfficeError(QStringLiteral("Cannot write '%1': %2")
                              .arg(d->target, QString::fromUtf8(lxw_strerror(error)))
                              .toStdString());
    }
    // A complete xlsx is a zip archive: check its signature before it replaces anything.
    QFile written(d->temporary);
    if (!written.open(QIODevice::ReadOnly) || written.read(2) != "PK") {
        QFile::remove(d->temporary);
        throw OfficeError(QStringLiteral("Cannot write '%1': the file came out incomplete.")
                              .arg(d->target)
                              .toStdString());
    }
    written.close();
    replaceWithTemporary(d->temporary, d->target);
}

} // namespace korax::office
