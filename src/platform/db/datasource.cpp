/*
 * Passes on the signals of one dataset as its own, so listeners can stay connected to the source
 * while the dataset behind it is exchanged.
 */
#include "korax/db/datasource.h"

#include "korax/db/dataset.h"

namespace korax::db {

DataSource::DataSource(QObject *parent)
    : QObject(parent)
{
}

DataSource::~DataSource()
{
    disconnectDataSet();
}

void DataSource::disconnectDataSet()
{
    // Cuts just the stored connections, leaving others between the same objects alone.
    for (const QMetaObject::Connection &connection : m_connections)
        QObject::disconnect(connection);
    m_connections.clear();
}

void DataSource::setDataSet(DataSet *dataSet)
{
    if (dataSet == m_dataSet)
        return;
    disconnectDataSet();
    m_dataSet = dataSet;
    if (dataSet) {
        m_connections = {
            connect(dataSet, &DataSet::opened, this, &DataSource::dataSetOpened),
            connect(dataSet, &DataSet::closed, this, &DataSource::dataSetClosed),
            connect(dataSet, &DataSet::scrolled, this, &DataSource::recordChanged),
            connect(dataSet, &DataSet::dataChanged, this, &DataSource::dataChanged),
            connect(dataSet, &DataSet::stateChanged, this, &DataSource::stateChanged),
            connect(dataSet, &DataSet::refreshed, this, &DataSource::dataSetRefreshed),
            connect(dataSet, &QObject::destroyed, this, &DataSource::dataSetChanged),
        };
    }
    // Sent once the new connections stand, and also when the dataset was set to null. The
    // destruction of the dataset is reported through the same signal.
    emit dataSetChanged();
}

bool DataSource::isActive() const
{
    return m_dataSet && m_dataSet->isActive();
}

} // namespace korax::db
