#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace korax::lookup {

// The lines a word-search lookup keeps its statement in: the caller's statement
// wrapped as an inline view, then the two marker comments under which the
// dialog writes its own condition and ordering.
inline const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");

// A typed value no statement can carry (a NUL character); what() tells the user.
class SearchTextError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// How the typed value is compared with the column.
enum class CaseMode { Upper, Lower, Exact };

// The caller's statement as line 2 (one line even with line breaks), the two
// markers, and "ORDER BY" the trimmed orderField when it is not blank.
QStringList wrappedStatement(const QString &sql, const QString &orderField = QString());

// A name between double quotes, embedded double quotes doubled.
QString quotedName(const QString &name);
// One SQL string literal: between single quotes, embedded quotes doubled.
QString quotedLiteral(const QString &text);

// Leading and trailing characters with codes up to 32 removed.
QString trimControls(const QString &text);

// Case conversion of the letters a to z only; accented letters keep their case.
QString asciiUpper(const QString &text);
QString asciiLower(const QString &text);

// The comparison part of a condition: LIKE with the wildcards of "Contendo",
// "Iniciado" and "Finalizado", any other operator as it is; the value trimmed,
// as one literal, followed by a space. Throws SearchTextError for a value holding
// a NUL character.
QString Predicado(const QString &operador, const QString &valor);

// "WHERE <column expression> <comparison>" for a column of the list.
QString searchCondition(const QString &column, const QString &operador, const QString &text,
                        CaseMode mode);

// Replaces the condition under the WHERE marker (there may be none yet); the
// ordering below stays.
void replaceCondition(QStringList &lines, const QString &condition);

// Replaces everything from the ORDER BY marker on with the marker and
// "ORDER BY" the field in ascending order; the condition above stays.
void replaceOrdering(QStringList &lines, const QString &fieldName);

} // namespace korax::lookup
