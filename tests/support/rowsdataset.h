#pragma once

#include <korax/db/dataset.h>

#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

namespace korax::framework::test {

// A dataset of typed columns whose rows are made on demand, for exports of any size without
// a server. A null value is an invalid QVariant; dates are day counts.
class RowsDataSet : public korax::db::DataSet
{
public:
    struct Column
    {
        QString name;
        korax::db::FieldType type;
    };
    using MakeRow = std::function<std::vector<QVariant>(int row)>;

    RowsDataSet(std::vector<Column> columns, int rowCount, MakeRow makeRow)
        : m_columns(std::move(columns)), m_rowCount(rowCount), m_makeRow(std::move(makeRow))
    {
    }
    ~RowsDataSet() override { close(); }

protected:
    std::vector<korax::db::DataSet::Column> openSource() override
    {
        m_next = 0;
        std::vector<korax::db::DataSet::Column> columns;
        for (const Column &column : m_columns)
            columns.push_back({column.name, column.type});
        return columns;
    }
    bool fetchRow(Row &row, std::vector<korax::db::FieldType> &valueTypes) override
    {
        if (m_next >= m_rowCount)
            return false;
        row = m_makeRow(m_next++);
        valueTypes.clear();
        for (const Column &column : m_columns)
            valueTypes.push_back(column.type);
        return true;
    }
    void closeSource() override {}

private:
    std::vector<Column> m_columns;
    int m_rowCount;
    MakeRow m_makeRow;
    int m_next = 0;
};

} // namespace korax::framework::test
