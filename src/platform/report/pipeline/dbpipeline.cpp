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
    const auto known = m_found.constFind(name);
    if (known != m_found.cend() && known->dataSet == &dataSet && known->generation == dataSet.fieldsGeneration())
        return known->field;
    korax::db::Field *field = dataSet.findField(name);
    if (field) {
        if (m_found.size() >= 256)
            m_found.clear();
        m_found.insert(name, Found{&dataSet, dataSet.fieldsGeneration(), field});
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

static QVariant valueOf(const korax::db::DataSet &dataSet, const korax::db::Field &field)
{
    if (dataSet.eof())
        return {};
    QVariant value = field.value();
    if (!value.isValid() || value.isNull())
        return {};
    return value;
}

static FieldKind kindOf(korax::db::FieldType type)
{
    using korax::db::FieldType;
    switch (type) {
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

QVariant DBPipeline::value(const QString &name) const
{
    korax::db::Field &f = field(name);
    return valueOf(*activeDataSet(), f);
}

FieldKind DBPipeline::fieldKind(const QString &name) const
{
    return kindOf(field(name).dataType());
}

bool DBPipeline::read(const QString &name, QVariant &value, FieldKind &kind) const
{
    korax::db::DataSet *dataSet = activeDataSet();
    const korax::db::Field *found = dataSet ? findField(*dataSet, name) : nullptr;
    if (!found)
        return false;
    value = valueOf(*dataSet, *found);
    kind = kindOf(found->dataType());
    return true;
}

} // namespace korax::report
