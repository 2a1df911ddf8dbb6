#pragma once

#include "korax/db/dataset.h"
#include "korax/db/export.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

namespace korax::db {

// Links a dataset to its consumers (grids, report pipelines): relays the
// dataset's events, and lets a consumer switch datasets in one place.
class KORAX_DB_EXPORT DataSource : public QObject
{
    Q_OBJECT

public:
    explicit DataSource(QObject *parent = nullptr);
    ~DataSource() override;

    DataSet *dataSet() const { return m_dataSet; }
    void setDataSet(DataSet *dataSet);
    // True when a dataset is set and open.
    bool isActive() const;

signals:
    void dataSetChanged();   // another dataset was set
    void dataSetOpened();
    void dataSetClosed();
    void recordChanged();    // the current row moved
    void dataChanged();      // values of the current row changed
    void stateChanged();
    void dataSetRefreshed(); // anything may have changed while the controls were disabled

private:
    void disconnectDataSet();

    QPointer<DataSet> m_dataSet;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace korax::db
