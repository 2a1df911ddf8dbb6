// FormatFloat and FormatDateTime with any pattern and any value, and the text of
// numbers read back. Input: eight bytes of a double, a flags byte, the pattern.
#include "formatting.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace korax::format;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 9 || size > 4096)
        return -1;
    double value;
    std::memcpy(&value, data, sizeof value);
    const std::uint8_t flags = data[8];
    const QString pattern = QString::fromUtf8(reinterpret_cast<const char *>(data) + 9, qsizetype(size - 9));
    FormatSettings settings;
    if (flags & 1) {
        settings.decimalSeparator = QLatin1Char('.');
        settings.thousandSeparator = QLatin1Char(',');
    }
    if (flags & 2)
        settings.shortDateFormat = pattern;
    try {
        formatFloat(pattern, value, settings);
    } catch (const ConversionError &) {
    }
    try {
        formatDateTime(pattern, value, settings);
    } catch (const ConversionError &) {
    }
    try {
        dateTimeToString(value, settings);
    } catch (const ConversionError &) {
    }
    floatToStrF(value, FloatFormat((flags >> 2) % 3), (flags >> 4) + 1, flags % 19, settings);
    try {
        strToFloat(pattern, settings);
    } catch (const ConversionError &) {
    }
    try {
        strToInt(pattern);
    } catch (const ConversionError &) {
    }
    return 0;
}
