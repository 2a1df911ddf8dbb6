#include "valueformatter.h"

#include "formatting.h"

namespace korax::report::valueformatter {

namespace fmt = korax::format;

double dayCount(const QDateTime &dateTime)
{
    static const QDate epoch(1899, 12, 30);
    const double days = double(epoch.daysTo(dateTime.date()));
    return days + dateTime.time().msecsSinceStartOfDay() / 86400000.0;
}

static double toDayCount(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime: return dayCount(value.toDateTime());
    case QMetaType::QDate: return dayCount(value.toDate().startOfDay());
    default: return value.toDouble();
    }
}

QString formatNumber(double value, const QString &displayFormat)
{
    if (displayFormat.isEmpty())
        return fmt::floatToString(value);
    return fmt::formatFloat(displayFormat, value);
}

QString formatValue(const QVariant &value, FieldKind kind, const QString &displayFormat)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (kind) {
    case FieldKind::DateTime: {
        const double days = toDayCount(value);
        try {
            return displayFormat.isEmpty() ? fmt::dateTimeToString(days)
                                           : fmt::formatDateTime(displayFormat, days);
        } catch (const fmt::ConversionError &) {
            return QStringLiteral("#####");  // a stored day count outside the dates
        }
    }
    case FieldKind::Number: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        return ok ? formatNumber(number, displayFormat) : value.toString();
    }
    case FieldKind::Text:
        break;
    }
    return value.toString();
}

QString formatPrintDate(const QDateTime &now)
{
    const fmt::FormatSettings &settings = fmt::formatSettings();
    return fmt::formatDateTime(settings.shortDateFormat, double(int(dayCount(now))), settings);
}

} // namespace korax::report::valueformatter
