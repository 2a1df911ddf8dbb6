#include "localepatterns.h"

namespace korax::format {

namespace {

bool isFieldLetter(QChar c)
{
    return QStringLiteral("dMyhHmszaApPt").contains(c);
}

QChar firstSeparator(const QString &qtFormat, const QString &fieldLetters, QChar fallback)
{
    bool inQuote = false;
    bool afterField = false;
    for (QChar c : qtFormat) {
        if (c == QLatin1Char('\'')) {
            inQuote = !inQuote;
            continue;
        }
        if (inQuote)
            continue;
        if (fieldLetters.contains(c)) {
            afterField = true;
        } else if (afterField && !c.isLetter() && !c.isSpace()) {
            return c;
        }
    }
    return fallback;
}

int runLength(const QString &text, int pos)
{
    int n = 1;
    while (pos + n < text.size() && text[pos + n] == text[pos])
        ++n;
    return n;
}

} // namespace

QChar dateSeparatorOf(const QString &qtFormat, QChar fallback)
{
    return firstSeparator(qtFormat, QStringLiteral("dMy"), fallback);
}

QChar timeSeparatorOf(const QString &qtFormat, QChar fallback)
{
    return firstSeparator(qtFormat, QStringLiteral("hHms"), fallback);
}

QString delphiPattern(const QString &qtFormat, QChar dateSep, QChar timeSep)
{
    QString out;
    for (int i = 0; i < qtFormat.size();) {
        const QChar c = qtFormat[i];
        if (c == QLatin1Char('\'')) {
            const int end = qtFormat.indexOf(QLatin1Char('\''), i + 1);
            const QString literal = qtFormat.mid(i + 1, end < 0 ? -1 : end - i - 1);
            out += literal.isEmpty() ? QStringLiteral("\"'\"") : QLatin1Char('"') + literal + QLatin1Char('"');
            i = end < 0 ? qtFormat.size() : end + 1;
            continue;
        }
        const int n = runLength(qtFormat, i);
        switch (c.unicode()) {
        case 'd': out += QString(qMin(n, 4), QLatin1Char('d')); break;
        case 'M': out += QString(qMin(n, 4), QLatin1Char('m')); break;
        case 'y': out += n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"); break;
        case 'h': case 'H': out += QString(qMin(n, 2), QLatin1Char('h')); break;
        case 'm': out += QString(qMin(n, 2), QLatin1Char('n')); break;
        case 's': out += QString(qMin(n, 2), QLatin1Char('s')); break;
        case 'z': out += n >= 3 ? QStringLiteral("zzz") : QStringLiteral("z"); break;
        case 'a': case 'A': {
            // "AP", "ap", "A" and "a" all show the locale's AM/PM text.
            const bool pair = i + 1 < qtFormat.size()
                && (qtFormat[i + 1] == QLatin1Char('p') || qtFormat[i + 1] == QLatin1Char('P'));
            out += QStringLiteral("ampm");
            i += pair ? 2 : 1;
            continue;
        }
        case 't':
            // Time zones are not shown, nor the blank before them.
            while (out.endsWith(QLatin1Char(' ')))
                out.chop(1);
            break;
        default:
            if (c == dateSep && c != QLatin1Char(' '))
                out += QString(n, QLatin1Char('/'));
            else if (c == timeSep && c != QLatin1Char(' '))
                out += QString(n, QLatin1Char(':'));
            else if (c.isLetter() || c == QLatin1Char('/') || c == QLatin1Char(':') || isFieldLetter(c))
                out += QLatin1Char('"') + QString(n, c) + QLatin1Char('"');
            else
                out += QString(n, c);
        }
        i += n;
    }
    return out;
}

} // namespace korax::format
