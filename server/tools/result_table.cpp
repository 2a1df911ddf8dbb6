#include "result_table.h"

#include <korax/server/settings.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace korax::server::tool {

namespace {

// Display width of UTF-8 text: one per code point.
std::size_t width(const std::string &text)
{
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void pad(std::ostream &out, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        out << ' ';
}

std::string tsvField(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out;
}

std::string csvField(const std::string &text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

long long printDelimited(Statement &query, std::ostream &out, char separator, char decimal)
{
    auto field = [separator](const std::string &text) {
        return separator == '\t' ? tsvField(text) : csvField(text);
    };
    const std::vector<Column> &columns = query.columns();
    for (std::size_t c = 0; c < columns.size(); ++c)
        out << (c ? std::string(1, separator) : std::string()) << field(columns[c].name);
    out << '\n';
    long long rows = 0;
    while (query.next()) {
        for (std::size_t c = 0; c < columns.size(); ++c)
            out << (c ? std::string(1, separator) : std::string()) << field(displayText(query.value(int(c)), decimal));
        out << '\n';
        ++rows;
    }
    return rows;
}

} // namespace

std::string displayText(const Value &value, char decimal)
{
    switch (value.type()) {
    case Value::Type::Null: return {};
    case Value::Type::Integer: return std::to_string(value.asInteger());
    case Value::Type::Float: {
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, value.asDouble());
        std::string text(buf, r.ptr);
        std::replace(text.begin(), text.end(), '.', decimal);
        return text;
    }
    case Value::Type::Text: return value.asText();
    case Value::Type::Date: return formatDayCount(value.asDouble());
    }
    return {};
}

long long printResult(Statement &query, std::ostream &out, ResultFormat format, char decimal)
{
    if (format != ResultFormat::Table)
        return printDelimited(query, out, format == ResultFormat::Tsv ? '\t' : ',', decimal);
    const std::size_t n = query.columns().size();
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> rightAligned(n, false);
    while (query.next()) {
        std::vector<std::string> row(n);
        for (std::size_t c = 0; c < n; ++c) {
            const Value v = query.value(int(c));
            row[c] = displayText(v, decimal);
            if (v.type() == Value::Type::Integer || v.type() == Value::Type::Float)
                rightAligned[c] = true;
        }
        rows.push_back(std::move(row));
    }
    std::vector<std::size_t> widths(n);
    for (std::size_t c = 0; c < n; ++c) {
        widths[c] = width(query.columns()[c].name);
        for (const auto &row : rows)
            widths[c] = std::max(widths[c], width(row[c]));
    }
    auto printRow = [&](const std::vector<std::string> &cells, bool header) {
        for (std::size_t c = 0; c < n; ++c) {
            if (c)
                out << "  ";
            const std::size_t gap = widths[c] - width(cells[c]);
            const bool last = c + 1 == n;
            if (rightAligned[c] && !header) {
                pad(out, gap);
                out << cells[c];
            } else {
                out << cells[c];
                if (!last)
                    pad(out, gap);
            }
        }
        out << '\n';
    };
    std::vector<std::string> header;
    for (const Column &column : query.columns())
        header.push_back(column.name);
    printRow(header, true);
    for (std::size_t c = 0; c < n; ++c) {
        if (c)
            out << "  ";
        out << std::string(widths[c], '-');
    }
    out << '\n';
    for (const auto &row : rows)
        printRow(row, false);
    return static_cast<long long>(rows.size());
}

} // namespace korax::server::tool
