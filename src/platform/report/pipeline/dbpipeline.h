#pragma once

#include "model/datasource.h"

// datasource.h needs DataSet complete for its QPointer.
#include "korax/db/dataset.h"
#include "korax/db/datasource.h"

#include <QHash>
#include <QPointer>

namespace korax::db {
class Field;
}

namespace korax::report {

// A report pipeline over a data source of the access layer. It reads the fields of the
// source's dataset by name and moves its cursor, but never opens or closes the dataset:
// the window that owns the query does. While the dataset is closed (or absent) the
// pipeline is at its end.
//
// Records seen before are reached again through the dataset's cache (first and prior),
// so going back a few records while grouping costs no new fetch.
class DBPipeline : public DataSource
{
public:
    explicit DBPipeline(korax::db::DataSource *dataSource = nullptr);

    korax::db::DataSource *dataSource() const { return m_dataSource; }
    void setDataSource(korax::db::DataSource *dataSource) { m_dataSource = dataSource; }

    bool isActive() const override;
    void first() override;
    void next() override;
    bool eof() const override;
    int recordNo() const override;
    void moveTo(int recordNo) override;

    bool hasField(const QString &name) const override;
    QVariant value(const QString &name) const override;
    FieldKind fieldKind(const QString &name) const override;
    bool read(const QString &name, QVariant &value, FieldKind &kind) const override;

private:
    korax::db::DataSet *activeDataSet() const;
    // Throws std::out_of_range when the open dataset has no such field.
    korax::db::Field &field(const QString &name) const;
    korax::db::Field *findField(korax::db::DataSet &dataSet, const QString &name) const;

    QPointer<korax::db::DataSource> m_dataSource;
    // Where each name was found: a report asks for the same few fields on every
    // record. An entry holds while its dataset keeps the same set of fields.
    struct Found
    {
        const korax::db::DataSet *dataSet;
        quint64 generation;
        korax::db::Field *field;
    };
    mutable QHash<QString, Found> m_found;
};

} // namespace korax::report
