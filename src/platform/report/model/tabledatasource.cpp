#include "tabledatasource.h"

#include <stdexcept>

namespace korax::report {

TableDataSource::TableDataSource(std::vector<Column> columns)
    : m_columns(std::move(columns))
{
}

void TableDataSource::addRow(QVariantList row)
{
    if (row.size() != qsizetype(m_columns.size()))
        throw std::invalid_argument("row has " + std::to_string(row.size()) + " values for "
                                    + std::to_string(m_columns.size()) + " columns");
    m_rows.push_back(std::move(row));
}

void TableDataSource::clearRows()
{
    m_rows.clear();
    m_current = 0;
}

void TableDataSource::first() { m_current = 0; }

void TableDataSource::next()
{
    if (m_current < int(m_rows.size()))
        ++m_current;
}

bool TableDataSource::eof() const { return !m_active || m_current >= int(m_rows.size()); }

void TableDataSource::moveTo(int recordNo)
{
    m_current = std::clamp(recordNo, 0, int(m_rows.size()));
}

int TableDataSource::columnIndex(const QString &name) const
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

bool TableDataSource::hasField(const QString &name) const { return columnIndex(name) >= 0; }

QVariant TableDataSource::value(const QString &name) const
{
    const int column = columnIndex(name);
    if (column < 0)
        throw std::out_of_range("field not found: " + name.toStdString());
    if (eof())
        return {};
    return m_rows[size_t(m_current)][column];
}

FieldKind TableDataSource::fieldKind(const QString &name) const
{
    const int column = columnIndex(name);
    if (column < 0)
        throw std::out_of_range("field not found: " + name.toStdString());
    return m_columns[size_t(column)].kind;
}

bool TableDataSource::read(const QString &name, QVariant &value, FieldKind &kind) const
{
    const int column = columnIndex(name);
    if (column < 0)
        return false;
    value = eof() ? QVariant() : m_rows[size_t(m_current)][column];
    kind = m_columns[size_t(column)].kind;
    return true;
}

} // namespace korax::report
