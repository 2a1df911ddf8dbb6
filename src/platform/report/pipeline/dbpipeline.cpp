#include "dbpipeline.h"

#include "korax/db/dataset.h"
#include "korax/db/datasource.h"
#include "korax/db/field.h"

#include <stdexcept>

namespace korax::report {

DBPipeline::DBPipeline(korax::db::DataSource *dataSource)
    : m_dataSource(dataSource)
{
}

korax::db::DataSet *DBPipeline::activeDataSet() const
{
    if (!m_dataSource)
        return nullptr;
    korax::db::DataSet *dataSet = m_dataSource->dataSet();
    return dataSet && dataSet->isActive() ? dataSet : nullptr;
}

bool DBPipeline::isActive() const
{
    return activeDataSet() != nullptr;
}

void DBPipeline::first()
{
    if (korax::db::DataSet *dataSet = activeDataSet())
        dataSet->first();
}

void DBPipeline::next()
{
    if (korax::db::DataSet *dataSet = activeDataSet())
        dataSet->next();
}

bool DBPipeline::eof() const
{
    const korax::db::DataSet *dataSet = activeDataSet();
    return !dataSet || dataSet->eof();
}

// The dataset stays on its last row when it reaches its end; the pipeline counts that
// position as one past the last record.
int DBPipeline::recordNo() const
{
    const korax::db::DataSet *dataSet = activeDataSet();
    if (!dataSet)
        return 0;
    return dataSet->eof() ? dataSet->recNo() : dataSet->recNo() - 1;
}

void DBPipeline::moveTo(int recordNo)
{
    korax::db::DataSet *dataSet = activeDataSet();
    if (!dataSet || recordNo == this->recordNo())
        return;
    if (recordNo <= 0) {
        dataSet->first();
        return;
    }
    // Off the end: step back onto the last row, which also clears the end mark.
    if (dataSet->eof()) {
        dataSet->prior();
        dataSet->next();
        if (dataSet->eof())
            dataSet->first();
    }
    while (!dataSet->eof() && dataSet->recNo() - 1 < recordNo)
        dataSet->next();
    while (dataSet->recNo() - 1 > recordNo && !dataSet->bof())
        dataSet->prior();
}

korax::db::Field *DBPipeline::findField(korax::db::DataSet &dataSet, const QString &name) const
{
    for (const Found &f : m_found) {
        if (f.dataSet == &dataSet && f.name == name && f.column < dataSet.fieldCount()
            && &dataSet.field(f.column) == f.field
            && f.field->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.field;
    }
    korax::db::Field *field = dataSet.findField(name);
    if (field) {
        for (int column = 0; column < dataSet.fieldCount(); ++column) {
            if (&dataSet.field(column) == field) {
                std::erase_if(m_found, [&](const Found &f) { return f.name == name; });
                m_found.push_back(Found{name, &dataSet, column, field});
                break;
            }
        }
    }
    return field;
}

korax::db::Field &DBPipeline::field(const QString &name) const
{
    korax::db::DataSet *dataSet = activeDataSet();
    korax::db::Field *found = dataSet ? findField(*dataSet, name) : nullptr;
    if (!found)
        throw std::out_of_range("field not found: " + name.toStdString());
    return *found;
}

bool DBPipeline::hasField(const QString &name) const
{
    korax::db::DataSet *dataSet = activeDataSet();
    return dataSet && findField(*dataSet, name);
}

QVariant DBPipeline::value(const QString &name) const
{
    korax::db::Field &f = field(name);
    if (eof() || f.isNull())
        return {};
    return f.value();
}

FieldKind DBPipeline::fieldKind(const QString &name) const
{
    using korax::db::FieldType;
    switch (field(name).dataType()) {
    case FieldType::Integer:
    case FieldType::Float: return FieldKind::Number;
    case FieldType::Date:
    case FieldType::DateTime: return FieldKind::DateTime;
    case FieldType::Unknown:
    case FieldType::String:
    case FieldType::Blob: break;
    }
    return FieldKind::Text;
}

} // namespace korax::report
