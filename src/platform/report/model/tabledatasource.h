#pragma once

#include "datasource.h"

#include <QStringList>
#include <QVariantList>
#include <vector>

namespace korax::report {

// Rows held in memory: generated reports, tests and benchmarks.
class TableDataSource : public DataSource
{
public:
    struct Column
    {
        QString name;
        FieldKind kind = FieldKind::Text;
    };

    explicit TableDataSource(std::vector<Column> columns = {});

    void setActive(bool active) { m_active = active; }
    // Throws std::invalid_argument when the row has the wrong number of values.
    void addRow(QVariantList row);
    void clearRows();
    int rowCount() const { return int(m_rows.size()); }

    bool isActive() const override { return m_active; }
    void first() override;
    void next() override;
    bool eof() const override;
    int recordNo() const override { return m_current; }
    void moveTo(int recordNo) override;
    bool hasField(const QString &name) const override;
    QVariant value(const QString &name) const override;
    FieldKind fieldKind(const QString &name) const override;
    bool read(const QString &name, QVariant &value, FieldKind &kind) const override;

private:
    int columnIndex(const QString &name) const;

    std::vector<Column> m_columns;
    std::vector<QVariantList> m_rows;
    int m_current = 0;
    bool m_active = true;
};

} // namespace korax::report
