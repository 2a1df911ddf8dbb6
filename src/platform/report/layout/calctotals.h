#pragma once

#include <QString>
#include <vector>

namespace korax::report {

struct Report;
class DataSource;

// Running sums and counts of the fields a report's DBCalc elements total. Copied at
// every record the layout may have to start again from, so a copy is a short list.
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
        QString field; // upper case
        double sum = 0;
        long long count = 0;
    };
    const Total *find(const QString &field) const;

    std::vector<Total> m_totals;
};

} // namespace korax::report
