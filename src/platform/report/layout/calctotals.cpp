#include "calctotals.h"

#include "../model/report.h"

#include <algorithm>

namespace korax::report {

void CalcTotals::reset(Report &report)
{
    m_totals.clear();
    for (Band *band : report.bands()) {
        for (const Element &element : band->elements) {
            const auto *calc = std::get_if<DBCalc>(&element);
            if (calc && !find(calc->field))
                m_totals.push_back(Total{calc->field.toUpper()});
        }
    }
}

void CalcTotals::accumulate(const DataSource &source)
{
    for (Total &total : m_totals) {
        const QVariant value = source.value(total.field);
        ++total.count;
        if (!value.isNull())
            total.sum += value.toDouble();
    }
}

const CalcTotals::Total *CalcTotals::find(const QString &field) const
{
    const auto it = std::find_if(m_totals.begin(), m_totals.end(), [&](const Total &total) {
        return total.field.compare(field, Qt::CaseInsensitive) == 0;
    });
    return it == m_totals.end() ? nullptr : &*it;
}

double CalcTotals::sum(const QString &field) const
{
    const Total *total = find(field);
    return total ? total->sum : 0;
}

long long CalcTotals::count(const QString &field) const
{
    const Total *total = find(field);
    return total ? total->count : 0;
}

} // namespace korax::report
