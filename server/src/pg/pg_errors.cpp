#include "pg_errors.h"

#include "pg_error_words.h"

#include "ora_errors.h"
#include "tokenizer.h"

namespace korax::server::pg {

namespace {

using dialect::toUpperAscii;

bool startsWith(const std::string &text, const char *prefix)
{
    return text.rfind(prefix, 0) == 0;
}

bool holds(const std::string &text, const char *part)
{
    return text.find(part) != std::string::npos;
}

// "Key (a, b)=(1, 2) already exists." -> "A, B"
std::string keyColumns(const std::string &detail)
{
    const auto open = detail.find("Key (");
    const auto close = detail.find(")=", open);
    if (open == std::string::npos || close == std::string::npos)
        return {};
    return toUpperAscii(detail.substr(open + 5, close - open - 5));
}

std::string dotted(const ErrorFields &f, const std::string &last)
{
    std::string name = toUpperAscii(f.schema);
    if (!f.table.empty())
        name += (name.empty() ? "" : ".") + toUpperAscii(f.table);
    if (!last.empty())
        name += (name.empty() ? "" : ".") + last;
    return name;
}

} // namespace

Error oraErrorOf(const ErrorFields &f)
{
    const std::string &s = f.sqlState;
    const std::string &m = f.message;
    // Raised by the server's routines: already an ORA-style text.
    if (startsWith(m, "ORA-")) {
        if (auto again = reraised(m))
            return *again;
    }
    if (s == "28P01" || s == "28000")
        return oraError(Ora::LogonDenied);
    if (startsWith(s, "08"))
        return oraError(Ora::CannotResolveServer, {"connection to the server lost"});
    if (s == "57P01" || s == "57P02")
        return oraError(Ora::ShutdownInProgress);
    if (s == "57P03")
        return oraError(Ora::InitializationOrShutdown);
    if (s == "53300")
        return oraError(Ora::MaxSessions);
    if (s == "42P01" || s == "3F000")
        return oraError(Ora::TableDoesNotExist);
    if (s == "42703") {
        const std::string column = missingColumn(m);
        if (!column.empty())
            return oraError(Ora::InvalidIdentifier, {column});
    }
    if (s == "42702" || s == "42P09" || s == "42712")
        return oraError(Ora::ColumnAmbiguous);
    if (s == "23505")
        return oraError(Ora::UniqueViolated, {dotted(f, keyColumns(f.detail))});
    if (s == "23502")
        return oraError(Ora::CannotInsertNull,
                        {"\"" + toUpperAscii(f.schema) + "\".\"" + toUpperAscii(f.table) + "\".\""
                         + toUpperAscii(f.column) + "\""});
    if (s == "23503") {
        if (holds(f.detail, "is still referenced"))
            return oraError(Ora::ChildRecordFound);
        return oraError(Ora::ParentKeyNotFound);
    }
    if (s == "23001")
        return oraError(Ora::ChildRecordFound);
    // the korax_ora.oracle_date domain: a date past 9999 or before 4712 BC
    if (s == "23514" && f.constraint == "korax_ora_year_range")
        return oraError(Ora::YearOutOfRange);
    if (s == "23514")
        return oraError(Ora::CheckViolated, {dotted(f, toUpperAscii(f.constraint))});
    if (s == "42501")
        return oraError(Ora::InsufficientPrivileges);
    if (s == "57014")
        return oraError(Ora::Cancelled);
    // a bound text whose bytes are not UTF-8 (the statement's own text the front end checks)
    if (s == "22021" || s == "22P05")
        return oraError(Ora::PartialMultibyteCharacter);
    if (s == "54023")
        return oraError(Ora::TooManyArguments);
    if (s == "54011" || (s == "54000" && holds(m, "target lists can have at most")))
        return oraError(Ora::TooManyColumns);
    if (s == "40P01")
        return oraError(Ora::Deadlock);
    if (s == "40001")
        return oraError(Ora::CannotSerialize);
    if (s == "55P03")
        return oraError(Ora::ResourceBusy);
    // A text past a column's length that no check of ours met first: PostgreSQL does not say
    // which column, so Oracle's older text that names none.
    if (s == "22001")
        return oraError(Ora::InsertedValueTooLarge);
    if (s == "22012")
        return oraError(Ora::DivisorIsZero);
    // a value past a numeric(p, s) column's (or CAST's) precision
    if (s == "22003" && f.message == "numeric field overflow")
        return oraError(Ora::PrecisionExceeded);
    if (s == "22P02")
        return oraError(Ora::InvalidNumber);
    if (s == "22003")
        return oraError(Ora::NumericOverflow);
    // the server's own functions name the argument; PostgreSQL's name it only when it is zero
    if (s == "2201E" || s == "2201F" || s == "22023")
        return oraError(Ora::ArgumentOutOfRange, {holds(m, "of zero") ? "0" : ""});
    // LIKE's ESCAPE: more than one character, or a pattern that ends with it
    if (s == "22019" || (s == "22025" && holds(m, "invalid escape string")))
        return oraError(Ora::EscapeLength);
    if (s == "22025")
        return oraError(Ora::IllegalEscape);
    if (s == "21000")
        return oraError(Ora::SubqueryManyRows);
    if (s == "P0002")
        return oraError(Ora::NoDataFound);
    if (s == "P0003")
        return oraError(Ora::ExactFetchTooMany);
    // a text the date model does not read; a day, month or hour out of its range
    if (s == "22007")
        return oraError(Ora::LiteralDoesNotMatchFormat);
    if (s == "22008")
        return oraError(Ora::DateNotValidForMonth);
    // Counts of columns and values, which PostgreSQL files under its syntax errors.
    if (s == "42601") {
        if (holds(m, "must have the same number of columns") || holds(m, "VALUES lists must all be the same length"))
            return oraError(Ora::WrongResultColumns);
        if (holds(m, "more expressions than target columns") || holds(m, "subquery has too many columns")
            || holds(m, "subquery must return only one column"))
            return oraError(Ora::TooManyValues);
        if (holds(m, "more target columns than expressions") || holds(m, "subquery has too few columns"))
            return oraError(Ora::NotEnoughValues);
    }
    if (s == "42803") {
        if (holds(m, "aggregate function calls cannot be nested"))
            return oraError(Ora::NestedTooDeeply);
        if (holds(m, "aggregate functions are not allowed"))
            return oraError(Ora::GroupFunctionNotAllowed);
        if (holds(m, "window functions are not allowed"))
            return oraError(Ora::WindowFunctionNotAllowed);
        return oraError(Ora::NotGroupByExpression);
    }
    if (s == "42P19")
        return oraError(Ora::RecursiveBranchUnsupported);
    if (s == "42P20")
        return oraError(Ora::WindowFunctionNotAllowed);
    if (s == "42P10") {
        if (holds(m, "ORDER BY expressions must appear in select list"))
            return oraError(Ora::NotSelectedExpression);
        if (holds(m, "position"))
            return oraError(Ora::OrderByNotPosition);
    }
    // A function the statement names that no schema holds; one of the server's own called
    // with values it does not take is a matter of types.
    if (s == "42883" && startsWith(m, "function ")) {
        const std::string name = missingFunction(m);
        if (!name.empty() && !startsWith(name, "\"KORAX_ORA\"."))
            return oraError(Ora::InvalidIdentifier, {name});
    }
    // values of types that do not meet, named as Oracle names them
    if (s == "42804" || s == "42883" || s == "42725" || s == "42846" || s == "42P18")
        return oraError(Ora::InconsistentDatatypes, {expectedGot(m)});
    if (s == "25006")
        return oraError(Ora::ReadOnly);
    if (s == "0A000")
        return oraError(Ora::Unimplemented);
    // PostgreSQL's own stack ends before the statement does
    if (s == "54001")
        return oraError(Ora::Unimplemented, {"statement nested too deeply for the server: fewer levels of "
                                             "parentheses, subqueries, CASE or NOT are needed"});
    if (s == "53200")
        return oraError(Ora::OutOfMemory);
    // A rule about the statement's names or values that none of the above knows: the
    // statement is refused, in Oracle's words only.
    if (startsWith(s, "42") && s != "42601")
        return oraError(Ora::InvalidSqlStatement);
    // Anything else, a syntax error of the translated text among them, is the server's own
    // fault; PostgreSQL's log holds its words, the user gets the code to report.
    return oraError(Ora::InternalError, {"pg], [" + s});
}

} // namespace korax::server::pg
