#include "calctotals.h"

#include "../model/report.h"

namespace korax::report {

void CalcTotals::reset(Report &report)
{
    m_totals.clear();
    for (Band *band : report.bands()) {
        for (const Element &element : band->elements) {
            if (const auto *calc = std::get_if<DBCalc>(&element))
                m_totals.insert(calc->field.toUpper(), Total{});
        }
    }
}

void CalcTotals::accumulate(const DataSource &source)
{
    for (auto it = m_totals.begin(); it != m_totals.end(); ++it) {
        const QVariant value = source.value(it.key());
        ++it->count;
        if (!value.isNull())
            it->sum += value.toDouble();
    }
}

double CalcTotals::sum(const QString &field) const
{
    return m_totals.value(field.toUpper()).sum;
}

long long CalcTotals::count(const QString &field) const
{
    return m_totals.value(field.toUpper()).count;
}

} // namespace korax::report
