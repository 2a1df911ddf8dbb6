#include "pg_errors.h"

#include "catalogue.h"
#include "dialect/ora_errors.h"

namespace korax::server::pg {

namespace {

bool startsWith(const std::string &text, const char *prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// "Key (a, b)=(1, 2) already exists." -> "A, B"
std::string keyColumns(const std::string &detail)
{
    const auto open = detail.find("Key (");
    const auto close = detail.find(")=", open);
    if (open == std::string::npos || close == std::string::npos)
        return {};
    return upperAscii(detail.substr(open + 5, close - open - 5));
}

// 'column "nao_existe" does not exist', 'column d.x does not exist' -> "NAO_EXISTE", "D"."X",
// as the embedded server names the column; another text stays as it is.
std::string missingColumn(const std::string &message)
{
    static const std::string prefix = "column ", suffix = " does not exist";
    if (!startsWith(message, prefix.c_str()) || message.size() <= prefix.size() + suffix.size()
        || message.compare(message.size() - suffix.size(), suffix.size(), suffix) != 0)
        return message;
    const std::string name = message.substr(prefix.size(), message.size() - prefix.size() - suffix.size());
    std::string out, part;
    bool quoted = false;
    auto flush = [&] {
        out += (out.empty() ? "\"" : ".\"") + upperAscii(part) + "\"";
        part.clear();
    };
    for (const char c : name) {
        if (c == '"')
            quoted = !quoted;
        else if (c == '.' && !quoted)
            flush();
        else
            part += c;
    }
    flush();
    return out;
}

std::string dotted(const ErrorFields &f, const std::string &last)
{
    std::string name = upperAscii(f.schema);
    if (!f.table.empty())
        name += (name.empty() ? "" : ".") + upperAscii(f.table);
    if (!last.empty())
        name += (name.empty() ? "" : ".") + last;
    return name;
}

} // namespace

Error oraErrorOf(const ErrorFields &f)
{
    const std::string &s = f.sqlState;
    // Raised by the server's routines: already an ORA-style text.
    if (startsWith(f.message, "ORA-")) {
        if (auto again = reraised(f.message))
            return *again;
    }
    if (s == "28P01" || s == "28000")
        return oraError(Ora::LogonDenied);
    if (startsWith(s, "08"))
        return oraError(Ora::CannotResolveServer, {"connection to the server lost: " + f.message});
    if (s == "42P01" || s == "3F000")
        return oraError(Ora::TableDoesNotExist);
    if (s == "42703")
        return oraError(Ora::InvalidIdentifier, {missingColumn(f.message)});
    if (s == "23505")
        return oraError(Ora::UniqueViolated, {dotted(f, keyColumns(f.detail))});
    if (s == "23502")
        return oraError(Ora::CannotInsertNull,
                        {"\"" + upperAscii(f.schema) + "\".\"" + upperAscii(f.table) + "\".\""
                         + upperAscii(f.column) + "\""});
    if (s == "23503") {
        if (f.detail.find("is still referenced") != std::string::npos)
            return oraError(Ora::ChildRecordFound);
        return oraError(Ora::ParentKeyNotFound);
    }
    // the korax_ora.oracle_date domain: a date past 9999 or before 4712 BC
    if (s == "23514" && f.constraint == "korax_ora_year_range")
        return oraError(Ora::YearOutOfRange);
    if (s == "23514")
        return oraError(Ora::CheckViolated, {dotted(f, upperAscii(f.constraint))});
    if (s == "42501")
        return oraError(Ora::InsufficientPrivileges);
    if (s == "57014")
        return oraError(Ora::Cancelled);
    // a bound text whose bytes are not UTF-8 (the statement's own text the front end checks)
    if (s == "22021")
        return oraError(Ora::PartialMultibyteCharacter);
    if (s == "54023")
        return oraError(Ora::TooManyArguments);
    if (s == "40P01")
        return oraError(Ora::Deadlock);
    if (s == "55P03")
        return oraError(Ora::ResourceBusy);
    if (s == "22012")
        return oraError(Ora::DivisorIsZero);
    // a value past a numeric(p, s) column's (or CAST's) precision
    if (s == "22003" && f.message == "numeric field overflow")
        return oraError(Ora::PrecisionExceeded);
    if (s == "22P02" || s == "22003")
        return oraError(s == "22003" ? Ora::NumericOverflow : Ora::InvalidNumber);
    if (s == "21000")
        return oraError(Ora::SubqueryManyRows);
    // a text the date model does not read; a day, month or hour out of its range
    if (s == "22007")
        return oraError(Ora::LiteralDoesNotMatchFormat);
    if (s == "22008")
        return oraError(Ora::DateNotValidForMonth);
    // values of types that do not meet: Oracle's words, PostgreSQL's reason
    if (s == "42804" || s == "42883" || s == "42725")
        return oraError(Ora::InconsistentDatatypes, {f.message});
    if (s == "25006")
        return oraError(Ora::ReadOnly);
    // PostgreSQL's own stack ends before the statement does
    if (s == "54001")
        return oraError(Ora::Unimplemented, {"statement nested too deeply for PostgreSQL: " + f.message});
    if (s == "53200")
        return oraError(Ora::OutOfMemory, {f.message});
    // The catalogue's text with PostgreSQL's reason: what the translation could not
    // foresee is best told in the words of the server that refused it.
    if (startsWith(s, "42"))
        return Error(int(Ora::InvalidSqlStatement),
                     oraMessage(Ora::InvalidSqlStatement) + " (" + f.message + ")");
    return oraError(Ora::InternalError, {"SQLSTATE " + s + ": " + f.message});
}

} // namespace korax::server::pg
