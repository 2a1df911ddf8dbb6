#include "queryworkbook.h"

#include "xlsxworkbook.h"

#include <korax/db/dataset.h>
#include <korax/db/field.h>

#include <limits>
#include <vector>

using korax::db::FieldType;

QString fieldDisplayName(const korax::db::Field &field)
{
    return field.displayLabel().isEmpty() ? field.fieldName() : field.displayLabel();
}

void writeQueryWorkbook(korax::db::DataSet &query, const QString &path)
{
    korax::office::XlsxWorkbook workbook(path);
    const int sheet = workbook.addWorksheet(QStringLiteral("Relatório"));
    workbook.addWorksheet();

    query.first();
    const int fieldCount = query.fieldCount();
    std::vector<korax::db::Field *> fields;
    for (int c = 0; c < fieldCount; ++c) {
        fields.push_back(&query.field(c));
        workbook.writeText(sheet, 0, c, fieldDisplayName(*fields.back()));
    }
    for (int r = 1; !query.eof(); ++r) {
        for (int c = 0; c < fieldCount; ++c) {
            const korax::db::Field &field = *fields[size_t(c)];
            switch (field.dataType()) {
            case FieldType::Float:
                workbook.writeNumber(sheet, r, c, field.asFloat());
                break;
            case FieldType::Date:
            case FieldType::DateTime:
                workbook.writeDateTime(sheet, r, c, field.asDateTime());
                break;
            case FieldType::Integer: {
                // The 32-bit integer type is a number; wider integers keep every digit as text.
                const qint64 value = field.asInteger();
                if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max())
                    workbook.writeInteger(sheet, r, c, value);
                else
                    workbook.writeText(sheet, r, c, field.asString());
                break;
            }
            default:
                workbook.writeText(sheet, r, c, field.asString());
                break;
            }
        }
        query.next();
    }
    workbook.save();
}
