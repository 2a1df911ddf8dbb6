#pragma once

#include <QString>

namespace korax::db {
class DataSet;
class Field;
}

// Writes every row of an open query into the xlsx file at path: the sheet "Relatório" with a
// header of the fields' display names and the rows typed by field type, then one empty sheet.
// Leaves the query after its last row. Throws std::exception (korax::office::OfficeError,
// korax::db::DbError); a failure leaves any old file at path as it was.
void writeQueryWorkbook(korax::db::DataSet &query, const QString &path);

// What a field shows as its header: its display label, else its name.
QString fieldDisplayName(const korax::db::Field &field);
