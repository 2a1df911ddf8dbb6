#pragma once

#include <QHash>
#include <QString>

namespace korax::report {

struct Report;
class DataSource;

// Running sums and counts of the fields a report's DBCalc elements total.
class CalcTotals
{
public:
    // Collects the fields named by the report's DBCalc elements and zeroes them.
    void reset(Report &report);
    // Adds the current record of the pipeline.
    void accumulate(const DataSource &source);

    double sum(const QString &field) const;
    long long count(const QString &field) const;

private:
    struct Total
    {
        double sum = 0;
        long long count = 0;
    };
    QHash<QString, Total> m_totals; // by upper-case field name
};

} // namespace korax::report
