#include "formatting.h"

#include "decimaldigits.h"

#include <QHash>
#include <QList>
#include <algorithm>
#include <cmath>
#include <string>

namespace korax::format {

namespace {

struct Token
{
    enum Kind { Literal, Digit, Point } kind;
    QString text;      // Literal only
    bool zero = false; // Digit: '0' (always shown) rather than '#'
};

struct Section
{
    QList<Token> tokens;
    bool thousands = false;
    int intPlaceholders = 0;
    int minIntDigits = 0;
    int maxDecimals = 0;
    int minDecimals = 0;
    qsizetype literalLength = 0;
};

// Splits at ';' outside quotes; a pattern has at most three sections.
QStringList splitSections(const QString &pattern)
{
    QStringList sections{QString()};
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            if (sections.size() == 3)
                break;
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

Section scan(const QString &text)
{
    Section s;
    bool afterPoint = false;
    int firstIntZero = -1;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = text.indexOf(c, i + 1);
            s.tokens.append({Token::Literal, text.mid(i + 1, end < 0 ? -1 : end - i - 1)});
            i = end < 0 ? text.size() : end;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            const bool zero = c == QLatin1Char('0');
            s.tokens.append({Token::Digit, QString(), zero});
            if (afterPoint) {
                ++s.maxDecimals;
                if (zero)
                    s.minDecimals = s.maxDecimals;
            } else {
                if (zero && firstIntZero < 0)
                    firstIntZero = s.intPlaceholders;
                ++s.intPlaceholders;
            }
        } else if (c == QLatin1Char('.')) {
            if (!afterPoint)
                s.tokens.append({Token::Point, QString()});
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            s.thousands = true;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < text.size()
                   && (text[i + 1] == QLatin1Char('+') || text[i + 1] == QLatin1Char('-'))) {
            throw ConversionError("Scientific number patterns are not supported: '" + text.toStdString() + "'");
        } else {
            if (s.tokens.isEmpty() || s.tokens.last().kind != Token::Literal)
                s.tokens.append({Token::Literal, QString()});
            s.tokens.last().text += c;
        }
    }
    s.minIntDigits = firstIntZero < 0 ? 0 : s.intPlaceholders - firstIntZero;
    for (const Token &t : s.tokens)
        s.literalLength += t.text.size();
    return s;
}

class NumberWriter
{
public:
    NumberWriter(const Section &section, const DecimalDigits &d, const FormatSettings &settings)
        : m_section(section), m_settings(settings), m_int(d.integerDigits()),
          m_frac(d.fractionDigits(section.maxDecimals))
    {
        if (m_int.size() < size_t(section.minIntDigits))
            m_int.insert(0, size_t(section.minIntDigits) - m_int.size(), '0');
        while (m_frac.size() > size_t(section.minDecimals) && m_frac.back() == '0')
            m_frac.pop_back();
    }

    QString write(bool minus)
    {
        // Digits, separators and the literals are at most this long: written in place, the
        // text is allocated once.
        QString out(qsizetype(2 * (m_int.size() + m_frac.size())) + m_section.literalLength + 2, Qt::Uninitialized);
        QChar *at = out.data();
        if (minus)
            *at++ = QLatin1Char('-');
        const int offset = int(m_int.size()) - m_section.intPlaceholders;
        int intIndex = 0;
        int fracIndex = 0;
        bool pointSeen = false;
        for (const Token &t : m_section.tokens) {
            switch (t.kind) {
            case Token::Literal:
                at = std::copy(t.text.cbegin(), t.text.cend(), at);
                break;
            case Token::Point:
                // Without integer placeholders the integer digits stand before the point.
                if (m_section.intPlaceholders == 0)
                    putIntDigits(at, 0, int(m_int.size()) - 1);
                if (!m_frac.empty())
                    *at++ = m_settings.decimalSeparator;
                pointSeen = true;
                break;
            case Token::Digit:
                if (pointSeen) {
                    if (size_t(fracIndex) < m_frac.size())
                        *at++ = QLatin1Char(m_frac[size_t(fracIndex)]);
                    ++fracIndex;
                } else {
                    const int charIndex = intIndex + offset;
                    if (intIndex == 0)
                        putIntDigits(at, 0, charIndex);
                    else if (charIndex >= 0)
                        putIntDigits(at, charIndex, charIndex);
                    ++intIndex;
                }
                break;
            }
        }
        out.truncate(at - out.constData());
        return out;
    }

private:
    void putIntDigits(QChar *&at, int from, int to) const
    {
        const int n = int(m_int.size());
        for (int c = from; c <= to && c < n; ++c) {
            *at++ = QLatin1Char(m_int[size_t(c)]);
            const int remaining = n - 1 - c;
            if (m_section.thousands && remaining > 0 && remaining % 3 == 0)
                *at++ = m_settings.thousandSeparator;
        }
    }

    const Section &m_section;
    const FormatSettings &m_settings;
    // ASCII digits; short enough to need no allocation.
    std::string m_int;
    std::string m_frac;
};

// A pattern's sections as scanned, each with the error its scan gave: an unusable
// section fails only when a value needs it.
struct Pattern
{
    struct Scanned
    {
        bool empty = true;
        Section section;
        std::string error;
    };
    QList<Scanned> sections;
};

// Reports format a few patterns over thousands of values: each is scanned once per thread.
const Pattern &patternOf(const QString &text)
{
    thread_local QHash<QString, Pattern> known;
    const auto found = known.constFind(text);
    if (found != known.cend())
        return *found;
    if (known.size() >= 64)
        known.clear();
    Pattern pattern;
    for (const QString &sectionText : splitSections(text)) {
        Pattern::Scanned scanned;
        scanned.empty = sectionText.isEmpty();
        try {
            scanned.section = scan(sectionText);
        } catch (const ConversionError &e) {
            scanned.error = e.what();
        }
        pattern.sections.append(std::move(scanned));
    }
    return *known.insert(text, std::move(pattern));
}

const Section &usableSection(const Pattern &pattern, int index)
{
    const Pattern::Scanned &scanned = pattern.sections[index];
    if (!scanned.error.empty())
        throw ConversionError(scanned.error);
    return scanned.section;
}

} // namespace

QString formatFloat(const QString &pattern, double value, const FormatSettings &settings)
{
    if (pattern.isEmpty())
        return floatToString(value, settings);
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");

    const Pattern &sections = patternOf(pattern);
    auto usable = [&](int index) {
        return index < sections.sections.size() && !sections.sections[index].empty ? index : 0;
    };

    DecimalDigits d = DecimalDigits::of(value);
    int index = usable(d.isZero() ? 2 : (d.negative ? 1 : 0));
    const Section *section = &usableSection(sections, index);
    d.roundToDecimals(section->maxDecimals);
    if (d.isZero() && index != usable(2)) {
        // A value that rounds to zero prints as zero: no minus sign, zero section if there is one.
        index = usable(2);
        section = &usableSection(sections, index);
    }
    const bool minus = d.negative && !d.isZero() && index == 0;
    return NumberWriter(*section, d, settings).write(minus);
}

} // namespace korax::format
