// PostgreSQL's spelling of what engines differ in. Values are typed there: text meets
// a number or a date only through the korax_ora helpers, which read and write it the
// Oracle way (NLS date format and decimal character of the session, '' as NULL).
#include "emit_postgres.h"

#include "ora_errors.h"
#include "parse.h"
#include "tokenizer.h"
#include "translator.h"

#include <algorithm>

namespace korax::server::dialect {

using namespace ast;

namespace {

// PostgreSQL takes at most 100 arguments per function call: long chains nest.
constexpr size_t maxConcatArguments = 90;

std::string lowerAscii(std::string_view text)
{
    std::string s(text);
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

bool hasLowerCase(std::string_view text)
{
    for (char c : text)
        if (c >= 'a' && c <= 'z')
            return true;
    return false;
}

// Oracle's || ignores NULLs and gives NULL for nothing; concat() ignores NULLs and gives ''.
// A function takes at most 100 arguments: longer runs are concatenations of concatenations.
std::string concatSql(const std::vector<std::string> &parts, bool outer = true)
{
    if (parts.size() > maxConcatArguments) {
        std::vector<std::string> groups;
        for (size_t i = 0; i < parts.size(); i += maxConcatArguments) {
            const auto end = parts.begin() + static_cast<std::ptrdiff_t>(std::min(parts.size(), i + maxConcatArguments));
            groups.push_back(concatSql(std::vector<std::string>(parts.begin() + static_cast<std::ptrdiff_t>(i), end), false));
        }
        return concatSql(groups, outer);
    }
    std::string s = outer ? "nullif(concat(" : "concat(";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            s += ", ";
        s += parts[i];
    }
    return s + (outer ? "), '')" : ")");
}

bool aggregated(const Select &s)
{
    if (s.distinct || s.grouped)
        return true;
    for (const SelectItem &item : s.items)
        if (item.expr && item.expr->aggregate)
            return true;
    return false;
}

} // namespace

// PostgreSQL limits no compound, but reads and plans one a level of recursion per branch
// within its stack depth limit (2 MB by default): 20,000 branches in a row exceed it.
// A CHAR column is bpchar here, which PostgreSQL compares blank-padded itself (with the literal
// or CHAR value beside it, and as text its trailing blanks are dropped): an rtrim of every
// reading would only cost the summary's joins.
bool PostgresEmitter::comparesBlankPadded(const ast::Expr &e)
{
    return e.kind == ast::Expr::Kind::Name;
}

size_t PostgresEmitter::compoundBranches()
{
    return 400;
}

// A parenthesised branch stands as it is.
void PostgresEmitter::nestedBranch(const Query &inner, std::string &o)
{
    o += '(';
    query(inner, o);
    o += ')';
}

// PostgreSQL 15 wants an alias on every inline view.
std::string PostgresEmitter::viewAlias()
{
    return "korax_v" + std::to_string(++m_views);
}

// Rows read to be changed are locked as Oracle locks them; FOR UPDATE of a grouped or
// combined query is refused by both.
void PostgresEmitter::forUpdate(const Query &q, std::string &o)
{
    if (q.branches.size() == 1 && q.branches[0].select && !aggregated(*q.branches[0].select))
        o += q.forUpdateNowait ? " FOR UPDATE NOWAIT" : " FOR UPDATE";
}

void PostgresEmitter::tableName(const Path &name, bool sessionTable, std::string &o)
{
    // Oracle's one-row table is the server's view.
    const std::string lower = lowerDotted(name);
    if (lower == "dual" || lower == "sys.dual") {
        o += "korax.dual";
        return;
    }
    // A table private to each session is the session's temporary table.
    if (sessionTable) {
        o += "pg_temp.";
        ident(name.back(), o);
        return;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        if (i)
            o += '.';
        ident(name[i], o);
    }
}

// Oracle folds unquoted names to upper case, PostgreSQL to lower case: every name is
// written quoted, an Oracle upper-case one in lower case, so that the server's tables
// (created unquoted) and the statement's own aliases meet.
void PostgresEmitter::ident(const Ident &id, std::string &o)
{
    const std::string bare = id.bare();
    o += id.quoted && hasLowerCase(bare) ? quoteIdentifier(bare) : quoteIdentifier(lowerAscii(bare));
}

std::string PostgresEmitter::quotedName(std::string_view oracleName)
{
    return hasLowerCase(oracleName) ? quoteIdentifier(oracleName) : quoteIdentifier(lowerAscii(oracleName));
}

// schema.package.routine is the function package__routine of the schema.
std::string PostgresEmitter::blockCall(const RoutineCall &c)
{
    // Oracle's own RAISE_APPLICATION_ERROR(code, text), with the text as text.
    if (c.routine.size() == 1 && c.routine[0].lower() == "raise_application_error" && c.args.size() == 2) {
        std::string o = "CALL korax_ora.raise_application_error(";
        expr(*c.args[0], o);
        o += ", ";
        asText(*c.args[1], o);
        return o + ")";
    }
    return call(c);
}

std::string PostgresEmitter::routineName(const Path &name)
{
    std::string o;
    if (name.size() >= 2) {
        o += quoteIdentifier(name[0].lower());
        o += '.';
    }
    std::string routine;
    for (size_t i = name.size() >= 2 ? 1 : 0; i < name.size(); ++i) {
        if (!routine.empty())
            routine += "__";
        routine += name[i].lower();
    }
    return o + quoteIdentifier(routine);
}

void PostgresEmitter::bind(size_t index, std::string &o)
{
    o += '$';
    o += std::to_string(index + 1);
}

std::string PostgresEmitter::textLiteral(std::string_view text)
{
    // E'' with quotes and backslashes doubled means the same text whether or not the
    // server takes backslashes in plain literals as escapes (standard_conforming_strings).
    std::string s = "E'";
    for (char c : text) {
        s += c;
        if (c == '\'' || c == '\\')
            s += c;
    }
    return s + "'";
}

void PostgresEmitter::special(const Expr &e, std::string &o)
{
    switch (e.kind) {
    case Expr::Kind::Sysdate:
        o += "korax.sysdate()";
        return;
    case Expr::Kind::Rownum:
        o += "row_number() OVER ()";
        return;
    case Expr::Kind::User:
        o += "korax_ora.user_name()";
        return;
    case Expr::Kind::DateLiteral:
        o += "CAST(";
        o += textLiteral(e.value);
        o += " AS timestamp)";
        return;
    default:
        if (isNullLiteral(*e.args[0])) {
            o += "CAST(NULL AS integer)";
            return;
        }
        o += "CAST(EXTRACT(";
        o += equalsIgnoreCase(e.text, "YEAR") ? "YEAR" : equalsIgnoreCase(e.text, "MONTH") ? "MONTH" : "DAY";
        o += " FROM ";
        asDate(*e.args[0], o);
        o += ") AS integer)";
        return;
    }
}

// Numbers and dates read as text the Oracle way; a value of no known type (a bind)
// is taken as text.
void PostgresEmitter::asText(const Expr &e, std::string &o)
{
    if (isNullLiteral(e) || isTextLiteral(e) || e.type == Type::Text)
        return expr(e, o);
    o += "korax_ora.text(";
    expr(e, o);
    o += ')';
}

// The column's numeric(p, s) rounds what it receives and refuses what its precision cannot
// hold (ORA-01438, read from PostgreSQL's error); text is read in the session's NLS first.
// A NUMBER(p, s) column rounds and checks what it receives itself; one without limits gets
// NUMBER's range checked, which numeric's is wider than.
void PostgresEmitter::storedNumber(Operand v, const DeclaredType &column, std::string &o)
{
    std::string value = v.maybeText ? "korax_ora.num(" + v.sql + ")" : std::move(v.sql);
    o += column.precision > 0 ? value : "korax_ora.in_range(" + value + ")";
}

std::string PostgresEmitter::textOperand(Operand l)
{
    return l.type == Type::Text ? std::move(l.sql) : "korax_ora.text(" + l.sql + ")";
}

std::string PostgresEmitter::concatenation(const std::vector<std::string> &parts)
{
    return concatSql(parts);
}

// + and - read text as numbers; a date moves by days through the server's function (a
// move past Oracle's range is its error), and a date less a date is the days between them.
Emitter::Operand PostgresEmitter::arithmetic(Operand l, std::string_view op, const Expr &r, int &steps)
{
    const std::string left = l.type == Type::Date || !l.maybeText ? std::move(l.sql) : "korax_ora.num(" + l.sql + ")";
    std::string sql;
    if (l.type == Type::Date && r.type == Type::Date) {
        sql = op == "-" ? "korax_ora.days_between(" + left + ", " : "(" + left + " + ";
        expr(r, sql);
        sql += ')';
    } else if (l.type == Type::Date && isNullLiteral(r)) {
        // a date moved by NULL days is NULL; PostgreSQL cannot type a bare -NULL
        sql = "CAST(NULL AS timestamp)";
    } else if (l.type == Type::Date) {
        // each step nests one call deeper, as a parenthesis would
        if (++steps > maxNestingDepth)
            tooDeep(r.offset, "date steps");
        sql = "korax_ora.add_days(" + left + ", " + (op == "-" ? "-" : "") + "(";
        asNumber(r, sql);
        sql += "))";
    } else if (r.type == Type::Date && op == "+") {
        sql = "korax_ora.add_days(";
        expr(r, sql);
        sql += ", (" + left + "))";
    } else {
        sql = left + " " + std::string(op) + " ";
        if (r.type == Type::Date)
            expr(r, sql);
        else
            asNumber(r, sql);
    }
    return Operand{std::move(sql), arithmeticType(l.type, op, r.type), false};
}

// * and /: Oracle divides in decimal to 38 significant digits (korax_ora.div; numeric,
// never integer division) and refuses a zero divisor, as PostgreSQL does (ORA-01476).
void PostgresEmitter::product(const Expr &e, std::string &o)
{
    std::string l;
    asNumber(*e.args[0], l);
    int divisions = 0;
    for (size_t i = 0; i < e.ops.size(); ++i) {
        const Expr &r = *e.args[i + 1];
        if (e.ops[i] == "/") {
            // each division nests one level deeper, as a parenthesis would
            if (++divisions > maxNestingDepth)
                tooDeep(r.offset, "divisions");
            std::string sql = "korax_ora.div(CAST(" + l + " AS numeric), CAST(";
            asNumber(r, sql);
            sql += " AS numeric))";
            l = std::move(sql);
        } else {
            l += " * ";
            asNumber(r, l);
        }
    }
    o += l;
}

// A second row is PostgreSQL's error 21000, Oracle's ORA-01427.
void PostgresEmitter::subquery(const Expr &e, std::string &o)
{
    o += '(';
    query(*e.query, o);
    o += ')';
}

// The korax_ora functions the server creates (pg/pg_oracle_functions.cpp); UPPER, LOWER
// and LENGTH are PostgreSQL's own.
std::string PostgresEmitter::helper(Helper h)
{
    switch (h) {
    case Helper::TextAsDate: return "korax_ora.to_date_nls";
    case Helper::TextAsNumber: return "korax_ora.num";
    case Helper::StoredDate: return "korax_ora.date_value";
    case Helper::StoredText: return "korax_ora.stored_text";
    case Helper::ToDate: return "korax_ora.to_date";
    case Helper::DateText: return "korax_ora.text";
    case Helper::DateToChar: return "korax_ora.to_char_date";
    case Helper::NumberToChar: return "korax_ora.to_char";
    case Helper::ToNumber: return "korax_ora.num";
    case Helper::Trunc: return "korax_ora.trunc";
    case Helper::TruncDate: return "korax_ora.trunc_date";
    case Helper::Round: return "korax_ora.round";
    case Helper::RoundDate: return "korax_ora.round_date";
    case Helper::Substr: return "korax_ora.substr";
    case Helper::Upper: return "upper";
    case Helper::Lower: return "lower";
    case Helper::Length: return "length";
    case Helper::Concat: return "korax_ora.concat";
    case Helper::AddMonths: return "korax_ora.add_months";
    case Helper::LastDay: return "korax_ora.last_day";
    case Helper::Mod: return "korax_ora.mod";
    case Helper::Lpad: return "korax_ora.lpad";
    case Helper::Rpad: return "korax_ora.rpad";
    case Helper::Instr: return "korax_ora.instr";
    case Helper::Chr: return "korax_ora.chr";
    case Helper::Sqrt: return "korax_ora.sqrt";
    case Helper::Ln: return "korax_ora.ln";
    case Helper::Log: return "korax_ora.log";
    case Helper::Power: return "korax_ora.power";
    case Helper::Replace: return "korax_ora.replace";
    case Helper::Initcap: return "korax_ora.initcap";
    case Helper::Ascii: return "korax_ora.ascii";
    case Helper::FitText: return "korax_ora.fit_text";
    case Helper::NumericCharacters: return "korax_ora.numeric_characters";
    case Helper::Translate: return "korax_ora.translate";
    case Helper::Trim: return "korax_ora.trim";
    case Helper::MonthsBetween: return "korax_ora.months_between";
    case Helper::NextDay: return "korax_ora.next_day";
    }
    return {};
}

// Oracle's GREATEST and LEAST are NULL when one value is; PostgreSQL's skip NULLs.
void PostgresEmitter::extremum(const Expr &e, bool greatest, std::string &o)
{
    o += "(CASE WHEN ";
    for (size_t i = 0; i < e.args.size(); ++i) {
        if (i)
            o += " OR ";
        expr(*e.args[i], o);
        o += " IS NULL";
    }
    o += greatest ? " THEN NULL ELSE GREATEST(" : " THEN NULL ELSE LEAST(";
    for (size_t i = 0; i < e.args.size(); ++i) {
        if (i)
            o += ", ";
        o += '(';
        converted(*e.args[i], e.type, o);
        o += ')';
        // Text by code point (NLS_COMP BINARY), whatever the database's locale.
        if (i == 0 && e.type == Type::Text)
            o += binaryText();
    }
    o += ") END)";
}

// A collation is fixed when the statement is planned: the session's NLS_SORT chooses
// between two keys as it runs, the linguistic one left NULL under BINARY. Code points
// break its ties, as Oracle's binary order would.
void PostgresEmitter::textSortKey(const std::string &sql, const std::string &rest, std::string &o)
{
    o += "(CASE WHEN korax_ora.linguistic_sort() THEN (" + sql + ") COLLATE korax_ora.pt_br END)" + rest;
    o += ", (" + sql + ") COLLATE \"C\"" + rest;
}

} // namespace korax::server::dialect
