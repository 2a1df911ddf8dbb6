#include "formatting.h"

#include "decimaldigits.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace korax::format {

namespace {

constexpr int MaxPrecision = 18;

// Digits as Latin-1 text: numbers are ASCII, so no UTF-8 decoding and no temporary QString.
QLatin1StringView latin1(const std::string &digits)
{
    return QLatin1StringView(digits.data(), qsizetype(digits.size()));
}

void appendGrouped(QString &out, const std::string &digits, QChar separator)
{
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        out += QLatin1Char(digits[size_t(i)]);
        const int remaining = n - 1 - i;
        if (remaining > 0 && remaining % 3 == 0)
            out += separator;
    }
}

QString general(DecimalDigits d, int precision, const FormatSettings &settings)
{
    d.roundToSignificant(precision);
    if (d.isZero())
        return QStringLiteral("0");
    QString out;
    // Sign, digits, the zeros a point position outside them adds, point and exponent.
    out.reserve(qsizetype(d.digits.size()) + std::abs(d.pointPos) + 8);
    if (d.negative)
        out += QLatin1Char('-');
    const QLatin1StringView digits = latin1(d.digits);
    if (d.pointPos > precision || d.pointPos < -3) {
        out += digits.front();
        if (digits.size() > 1) {
            out += settings.decimalSeparator;
            out += digits.mid(1);
        }
        out += QLatin1Char('E');
        out += QString::number(d.pointPos - 1);
        return out;
    }
    const std::string integer = d.integerDigits();
    const int decimals = std::max(0, int(d.digits.size()) - d.pointPos);
    if (integer.empty())
        out += QLatin1Char('0');
    else
        out += latin1(integer);
    if (decimals > 0) {
        out += settings.decimalSeparator;
        out += latin1(d.fractionDigits(decimals));
    }
    return out;
}

[[noreturn]] void notAFloat(const QString &text)
{
    throw ConversionError("'" + text.toStdString() + "' is not a valid floating point value");
}

[[noreturn]] void notAnInteger(const QString &text)
{
    throw ConversionError("'" + text.toStdString() + "' is not a valid integer value");
}

} // namespace

QString floatToStrF(double value, FloatFormat format, int precision, int digits, const FormatSettings &settings)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    precision = std::clamp(precision, 1, MaxPrecision);
    digits = std::clamp(digits, 0, MaxPrecision);
    DecimalDigits d = DecimalDigits::of(value);
    if (format == FloatFormat::General || d.pointPos > precision)
        return general(d, precision, settings);

    d.roundToDecimals(std::min(digits, precision - d.pointPos));
    const std::string integer = d.integerDigits();
    QString out;
    out.reserve(2 * qsizetype(integer.size()) + digits + 3);
    if (d.negative && !d.isZero())
        out += QLatin1Char('-');
    if (integer.empty())
        out += QLatin1Char('0');
    else if (format == FloatFormat::Number)
        appendGrouped(out, integer, settings.thousandSeparator);
    else
        out += latin1(integer);
    if (digits > 0) {
        out += settings.decimalSeparator;
        out += latin1(d.fractionDigits(digits));
    }
    return out;
}

QString floatToString(double value, const FormatSettings &settings)
{
    return floatToStrF(value, FloatFormat::General, 15, 0, settings);
}

double strToFloat(const QString &text, const FormatSettings &settings)
{
    const QString t = text.trimmed();
    std::string ascii;
    int i = 0;
    const int n = int(t.size());
    if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ascii += char(t[i++].unicode());
    int mantissaDigits = 0;
    while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
        ascii += char(t[i++].unicode());
        ++mantissaDigits;
    }
    if (i < n && t[i] == settings.decimalSeparator) {
        ascii += '.';
        ++i;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
            ascii += char(t[i++].unicode());
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        notAFloat(text);
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ascii += 'e';
        ++i;
        if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
            ascii += char(t[i++].unicode());
        int expDigits = 0;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
            ascii += char(t[i++].unicode());
            ++expDigits;
        }
        if (expDigits == 0)
            notAFloat(text);
    }
    if (i != n)
        notAFloat(text);
    // from_chars takes no leading '+'.
    const char *begin = ascii.c_str() + (ascii[0] == '+' ? 1 : 0);
    double value = 0;
    const auto res = std::from_chars(begin, ascii.c_str() + ascii.size(), value);
    if (res.ec != std::errc() || res.ptr != ascii.c_str() + ascii.size())
        notAFloat(text);
    return value;
}

long long strToInt(const QString &text)
{
    QString t = text.trimmed();
    bool negative = false;
    if (!t.isEmpty() && (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+'))) {
        negative = t[0] == QLatin1Char('-');
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    if (t.isEmpty())
        notAnInteger(text);
    for (QChar c : t) {
        if (c.unicode() >= 128 || !(base == 16 ? std::isxdigit(c.unicode()) : std::isdigit(c.unicode())))
            notAnInteger(text);
    }
    const std::string digits = (negative ? "-" : "") + t.toStdString();
    long long value = 0;
    const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (res.ec != std::errc() || res.ptr != digits.data() + digits.size())
        notAnInteger(text);
    return value;
}

} // namespace korax::format
