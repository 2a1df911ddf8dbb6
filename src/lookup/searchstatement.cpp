/*
 * Builds the SQL text of the word-search lists as separate lines and edits it in place.
 * wrappedStatement puts the caller's statement in brackets and adds two marker lines; the
 * condition belongs between them and the ordering after the second. replaceCondition and
 * replaceOrdering find the markers again, so each can change its own part and leave the other
 * standing.
 */
#include "searchstatement.h"

namespace korax::lookup {

namespace {

// Blanks and control characters, as the search value is trimmed.
bool isTrimmed(QChar c)
{
    return c.unicode() <= 32;
}

// Index of the last line holding the marker; 0 when none does.
qsizetype lastLineWith(const QStringList &lines, const QString &marker)
{
    qsizetype found = 0;
    // The markers are added after the caller's statement, so taking the last match passes over the
    // same text inside that statement.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(marker))
            found = i;
    }
    return found;
}

QString orderByLine(const QString &fieldName)
{
    return QStringLiteral("ORDER BY ") + quotedName(fieldName);
}

} // namespace

// Removes codes 0 to 32 from both ends and keeps those inside; a text of nothing else gives an
// empty string.
QString trimControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QStringList wrappedStatement(const QString &sql, const QString &orderField)
{
    QStringList lines{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), kWhereMarker,
                      kOrderByMarker};
    const QString order = orderField.trimmed();
    if (!order.isEmpty())
        lines.append(orderByLine(order));
    return lines;
}

// Doubles inner quotes, so a"b becomes "a""b". SQL matches a quoted name exactly, letter case
// included.
QString quotedName(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString quotedLiteral(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// Changes a to z only; accented letters pass unchanged.
QString asciiUpper(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    }
    return result;
}

QString asciiLower(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return result;
}

QString Predicado(const QString &operador, const QString &valor)
{
    const QString value = trimControls(valor);
    // Trimming has already taken NULs from the ends, so this finds one inside the text.
    if (value.contains(QChar(0)))
        throw SearchTextError("The search text holds a NUL character (code 0), which cannot be searched "
                              "for; remove it and search again.");
    const QString percent = QStringLiteral("%");
    QString comparison;
    QString pattern;
    if (operador == QLatin1String("Contendo")) {
        comparison = QStringLiteral("LIKE");
        pattern = percent + value + percent;
    } else if (operador == QLatin1String("Iniciado")) {
        comparison = QStringLiteral("LIKE");
        pattern = value + percent;
    } else if (operador == QLatin1String("Finalizado")) {
        comparison = QStringLiteral("LIKE");
        pattern = percent + value;
    } else {
        // Any other operator goes into the SQL as it stands, with the bare value: = and 10 give =
        // '10'.
        comparison = operador;
        pattern = value;
    }
    // Quoting comes after the wildcards are added: Iniciado with D'Avila gives LIKE 'D''Avila%'.
    return comparison + QLatin1Char(' ') + quotedLiteral(pattern) + QLatin1Char(' ');
}

QString searchCondition(const QString &column, const QString &operador, const QString &text,
                        CaseMode mode)
{
    // Column and value are folded the same way so that they can match: NOME, Contendo, ana and
    // Upper give WHERE Upper("NOME") LIKE '%ANA%'.
    QString expression = quotedName(column);
    QString value = text;
    switch (mode) {
    case CaseMode::Upper:
        expression = QStringLiteral("Upper(") + expression + QLatin1Char(')');
        value = asciiUpper(text);
        break;
    case CaseMode::Lower:
        expression = QStringLiteral("Lower(") + expression + QLatin1Char(')');
        value = asciiLower(text);
        break;
    case CaseMode::Exact:
        break;
    }
    return QStringLiteral("WHERE ") + expression + QLatin1Char(' ') + Predicado(operador, value);
}

void replaceCondition(QStringList &lines, const QString &condition)
{
    // With the markers at indexes 3 and 4, the first call removes one line and puts marker and
    // condition at 3 and 4. The second marker is then at 5, so the next call removes two lines,
    // the old condition among them.
    const qsizetype w = lastLineWith(lines, kWhereMarker);
    const qsizetype o = lastLineWith(lines, kOrderByMarker);
    // Drops the marker and the previous condition; the ORDER BY part stays.
    if (o > w)
        lines.remove(w, o - w);
    lines.insert(w, kWhereMarker);
    lines.insert(w + 1, condition);
}

void replaceOrdering(QStringList &lines, const QString &fieldName)
{
    const qsizetype o = lastLineWith(lines, kOrderByMarker);
    // Cuts the list from the marker on, which drops the previous ordering; the condition stands
    // before the marker and stays.
    lines.resize(o);
    lines.append(kOrderByMarker);
    lines.append(orderByLine(fieldName));
}

} // namespace korax::lookup
