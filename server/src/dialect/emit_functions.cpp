// Function calls: the server's routines by the engine's names for them, Oracle's
// built-ins as the engine's functions and its helpers (emit.h's Helper).
#include "emit.h"

#include "tokenizer.h"

#include <algorithm>

namespace korax::server::dialect {

namespace {

// Oracle's functions of numbers that the engines run under their own names.
bool takesNumbers(std::string_view name)
{
    for (const std::string_view f : {"ABS", "SIGN", "CEIL", "FLOOR", "EXP"})
        if (equalsIgnoreCase(name, f))
            return true;
    return false;
}

} // namespace

using namespace ast;

void Emitter::call(const Expr &e, std::string &o)
{
    if (e.path.size() >= 2) {
        o += routineName(e.path);
        o += '(';
        list(e.args, o);
        o += ')';
    } else if (e.star) {
        o += e.path[0].text;
        o += "(*)";
    } else if (e.aggregate && e.args.size() == 1 && e.args[0]->type == Type::Text
               && (equalsIgnoreCase(e.path[0].text, "MIN") || equalsIgnoreCase(e.path[0].text, "MAX"))) {
        // The least and greatest text by code point (NLS_COMP BINARY).
        o += e.path[0].text;
        o += e.distinct ? "(DISTINCT (" : "((";
        expr(*e.args[0], o);
        o += ')';
        o += binaryText();
        o += ')';
    } else if (!e.builtin || !builtin(e, o)) {
        const std::string quotient = averageQuotient();
        if (!quotient.empty() && !e.path[0].quoted && e.args.size() == 1 && equalsIgnoreCase(e.path[0].text, "AVG")) {
            // the engine's own average keeps fewer digits than Oracle's: a quotient of the sum
            // and the count of the same values (NULL for none)
            o += quotient + "(CAST(";
            aggregateCall(e, "SUM", o);
            o += " AS numeric), ";
            aggregateCall(e, "COUNT", o);
            o += ')';
            return;
        }
        if (!e.path[0].quoted)
            o += functionName(e.path[0].text);
        else
            o += e.path[0].text;
        o += e.distinct ? "(DISTINCT " : "(";
        // SUM and AVG of text add what the text reads as, or fail ORA-01722
        if (e.args.size() == 1 && (equalsIgnoreCase(e.path[0].text, "SUM") || equalsIgnoreCase(e.path[0].text, "AVG")))
            asNumber(*e.args[0], o);
        else if (takesNumbers(e.path[0].text))
            numberArgs(e.args, o);
        else
            list(e.args, o);
        o += ')';
    }
    over(e, o);
}

// SUM or COUNT of the one argument of an aggregate call, with its DISTINCT and its window.
void Emitter::aggregateCall(const Expr &e, std::string_view name, std::string &o)
{
    o += functionName(name);
    o += e.distinct ? "(DISTINCT " : "(";
    asNumber(*e.args[0], o);
    o += ')';
    over(e, o);
}

void Emitter::over(const Expr &e, std::string &o)
{
    if (!e.over)
        return;
    o += " OVER (";
    if (!e.partitionBy.empty()) {
        o += "PARTITION BY ";
        list(e.partitionBy, o);
    }
    if (!e.overOrderBy.empty()) {
        o += e.partitionBy.empty() ? "ORDER BY " : " ORDER BY ";
        orderBy(e.overOrderBy, o);
    }
    o += ')';
}

// DECODE(x, s1, r1, ..., [default]): NULL matches NULL.
void Emitter::decode(const Expr &e, std::string &o)
{
    const std::vector<ExprPtr> &args = e.args;
    const size_t pairs = (args.size() - 1) / 2;
    bool allConstant = true;
    for (size_t i = 0; i < pairs; ++i)
        if (!isConstant(*args[1 + 2 * i]) || isNullLiteral(*args[1 + 2 * i]))
            allConstant = false;
    // the expression and the searches compare as the first search's type
    std::string x;
    converted(*args[0], e.compared, x);
    o += "(CASE";
    if (allConstant) {
        o += ' ';
        o += x;
    }
    for (size_t i = 0; i < pairs; ++i) {
        const Expr &search = *args[1 + 2 * i];
        o += " WHEN ";
        if (!allConstant) {
            o += x;
            o += isNullLiteral(search) ? std::string_view(" IS NULL") : matches();
        }
        if (!isNullLiteral(search) || allConstant)
            converted(search, e.compared, o);
        o += " THEN ";
        converted(*args[2 + 2 * i], e.type, o);
    }
    if (args.size() % 2 == 0) {
        o += " ELSE ";
        converted(*args.back(), e.type, o);
    }
    o += " END)";
}

bool Emitter::builtin(const Expr &e, std::string &o)
{
    const std::string name = toUpperAscii(e.path[0].text);
    const std::vector<ExprPtr> &a = e.args;
    auto helped = [&](Helper fn, size_t textArgs) { helperCall(fn, a, textArgs, o); };
    if (name == "NVL" || (name == "COALESCE" && a.size() > 1)) {
        // the others take the first one's type: NVL(date, 'text') reads the text as a date,
        // NVL(text, 5) writes the number as text
        o += "coalesce(";
        for (size_t i = 0; i < a.size(); ++i) {
            if (i)
                o += ", ";
            converted(*a[i], i == 0 ? a[0]->type : name == "NVL" ? e.type : a[0]->type, o);
        }
        o += ')';
    } else if (name == "NVL2") {
        o += "(CASE WHEN ";
        expr(*a[0], o);
        o += " IS NOT NULL THEN ";
        converted(*a[1], e.type, o);
        o += " ELSE ";
        converted(*a[2], e.type, o);
        o += " END)";
    } else if (name == "DECODE") {
        decode(e, o);
    } else if (a.size() == 1 && (name == "COALESCE" || name == "GREATEST" || name == "LEAST")) {
        expr(*a[0], o);
    } else if (name == "GREATEST" || name == "LEAST") {
        extremum(e, name == "GREATEST", o);
    } else if (name == "TRUNC" || name == "ROUND") {
        if (a[0]->type == Type::Date)
            helped(name == "TRUNC" ? Helper::TruncDate : Helper::RoundDate, 0);
        else
            numberHelperCall(name == "TRUNC" ? Helper::Trunc : Helper::Round, a, o);
    } else if (name == "SUBSTR") {
        helped(Helper::Substr, 1);
    } else if (name == "UPPER") {
        helped(Helper::Upper, 1);
    } else if (name == "LOWER") {
        helped(Helper::Lower, 1);
    } else if (name == "LENGTH") {
        helped(Helper::Length, 1);
    } else if (name == "CONCAT") {
        helped(Helper::Concat, 2);
    } else if (name == "TO_CHAR" || name == "TO_DATE") {
        // The helpers take the value and its model; a number's third argument (NLS) names its
        // D and G, a date's the language of its month and day names.
        const std::span<const ExprPtr> valueAndModel = std::span(a).first(std::min<size_t>(a.size(), 2));
        const bool date = a[0]->type == Type::Date;
        if (name == "TO_DATE" && date) {
            expr(*a[0], o);
        } else if (name == "TO_DATE" && a[0]->type == Type::Number) {
            // a number is read as its text: to_date(20240105, 'YYYYMMDD')
            o += helper(a.size() == 1 ? Helper::TextAsDate : Helper::ToDate);
            o += '(';
            helperCall(Helper::NumberToChar, valueAndModel.first(1), 0, o);
            for (size_t i = 1; i < valueAndModel.size(); ++i) {
                o += ", ";
                expr(*valueAndModel[i], o);
            }
            o += ')';
        } else if (name == "TO_DATE") {
            helperCall(a.size() == 1 ? Helper::TextAsDate : Helper::ToDate, valueAndModel, 0, o);
        } else if (date) {
            helperCall(a.size() == 1 ? Helper::DateText : Helper::DateToChar, a, 0, o);
        } else if (a.size() == 3) {
            withNumericCharacters(Helper::NumberToChar, a, 0, o);
        } else if (a.size() == 2 && a[0]->type == Type::Text) {
            // only a number or a date takes a model: text with one is read as a number
            o += helper(Helper::NumberToChar);
            o += '(';
            asNumber(*a[0], o);
            o += ", ";
            expr(*a[1], o);
            o += ')';
        } else {
            helperCall(Helper::NumberToChar, valueAndModel, 0, o);
        }
    } else if (name == "TO_NUMBER" && a.size() == 3) {
        // text read by its model, D and G the characters the third argument names
        withNumericCharacters(Helper::ToNumber, a, 2, o);
    } else if (name == "TO_NUMBER" && a.size() == 2) {
        // text read by its model
        helperCall(Helper::ToNumber, std::span(a).first(2), 2, o);
    } else if (name == "TO_NUMBER") {
        o += helper(Helper::ToNumber);
        o += '(';
        expr(*a[0], o);
        o += ')';
    } else if (name == "ADD_MONTHS") {
        helped(Helper::AddMonths, 0);
    } else if (name == "LAST_DAY") {
        helped(Helper::LastDay, 0);
    } else if (name == "MOD") {
        numberHelperCall(Helper::Mod, a, o);
    } else if (name == "LPAD") {
        helped(Helper::Lpad, 1);
    } else if (name == "RPAD") {
        helped(Helper::Rpad, 1);
    } else if (name == "INSTR") {
        helped(Helper::Instr, 2);
    } else if (name == "CHR") {
        helped(Helper::Chr, 0);
    } else if (name == "SQRT") {
        numberHelperCall(Helper::Sqrt, a, o);
    } else if (name == "LN") {
        numberHelperCall(Helper::Ln, a, o);
    } else if (name == "LOG") {
        numberHelperCall(Helper::Log, a, o);
    } else if (name == "POWER") {
        numberHelperCall(Helper::Power, a, o);
    } else if (name == "LTRIM" || name == "RTRIM") {
        // Both engines trim alike, but keep '' where Oracle has NULL: nvl(ltrim('  '), 'x') is 'x'.
        // (TRIM, read with its side and character, is below.)
        o += "nullif(";
        o += name == "LTRIM" ? "ltrim(" : "rtrim(";
        for (size_t i = 0; i < a.size(); ++i) {
            if (i)
                o += ", ";
            asText(*a[i], o);
        }
        o += "), '')";
    } else if (name == "REPLACE") {
        o += helper(Helper::Replace);
        o += '(';
        asText(*a[0], o);
        o += ", ";
        expr(*a[1], o);
        o += ", ";
        if (a.size() == 3)
            expr(*a[2], o);
        else
            o += "NULL";
        o += ')';
    } else if (name == "CAST") {
        cast(e, o);
    } else if (name == "INITCAP") {
        helped(Helper::Initcap, 1);
    } else if (name == "ASCII") {
        helped(Helper::Ascii, 1);
    } else if (name == "TRANSLATE") {
        helped(Helper::Translate, 3);
    } else if (name == "TRIM") {
        o += helper(Helper::Trim);
        o += '(';
        o += sqlTextLiteral(e.text.empty() ? std::string_view("BOTH") : e.text);
        o += ", ";
        if (a.size() == 2)
            asText(*a[1], o);
        else
            o += "' '";
        o += ", ";
        asText(*a[0], o);
        o += ')';
    } else if (name == "MONTHS_BETWEEN" || name == "NEXT_DAY") {
        // dates, as text in the NLS format where text is given; NEXT_DAY's day name is text
        o += helper(name == "NEXT_DAY" ? Helper::NextDay : Helper::MonthsBetween);
        o += '(';
        converted(*a[0], Type::Date, o);
        o += ", ";
        if (name == "NEXT_DAY")
            asText(*a[1], o);
        else
            converted(*a[1], Type::Date, o);
        o += ')';
    } else {
        return false;
    }
    return true;
}

// CAST(value AS type): NUMBER(p, s) rounds to its scale, VARCHAR2(n) keeps n characters of
// a text, CHAR(n) pads with blanks to n, DATE reads text in the NLS format. A number or a
// date is never cut: its text longer than n is ORA-25137.
void Emitter::cast(const Expr &e, std::string &o)
{
    const std::vector<ExprPtr> &a = e.args;
    const Expr &value = *a[0];
    if (e.text == "DATE")
        return converted(value, Type::Date, o);
    if (e.text == "NUMBER") {
        if (a.size() < 2 || (a.size() == 2 && isNullLiteral(*a[1])))  // NUMBER, NUMBER(*)
            return asNumber(value, o);
        o += helper(Helper::Round);
        o += '(';
        asNumber(value, o);
        o += ", ";
        o += a.size() == 3 ? std::string(a[2]->text) : std::string("0");
        o += ')';
        return;
    }
    const bool whole = value.type == Type::Number || value.type == Type::Date;
    const std::string length = e.text == "CHAR" && a.size() < 2 ? std::string("1") : std::string(a[1]->text);
    o += helper(e.text == "CHAR" ? Helper::Rpad : whole ? Helper::FitText : Helper::Substr);
    o += '(';
    if (whole) {
        if (e.text == "CHAR") {
            o += helper(Helper::FitText);
            o += '(';
        }
        asText(value, o);
        o += ", ";
        o += length;
        if (e.text == "CHAR") {
            o += "), ";
            o += length;
        }
        o += ')';
        return;
    }
    asText(value, o);
    if (e.text == "CHAR") {
        o += ", ";
        o += a.size() == 2 ? std::string(a[1]->text) : std::string("1");
    } else {
        o += ", 1, ";
        o += a[1]->text;
    }
    o += ')';
}

void Emitter::withNumericCharacters(Helper h, const std::vector<ExprPtr> &args, size_t textArgs, std::string &o)
{
    o += helper(h);
    o += '(';
    for (size_t i = 0; i < 2; ++i) {
        if (i < textArgs)
            asText(*args[i], o);
        else
            expr(*args[i], o);
        o += ", ";
    }
    o += helper(Helper::NumericCharacters);
    o += '(';
    asText(*args[2], o);
    o += "))";
}

void Emitter::converted(const Expr &e, Type type, std::string &o)
{
    if (isNullLiteral(e) || e.type == type)
        return expr(e, o);
    switch (type) {
    case Type::Date:
        return asDate(e, o);
    case Type::Number:
        return asNumber(e, o);
    case Type::Text:
        // a number becomes the text TO_CHAR writes of it
        if (e.type == Type::Number) {
            o += helper(Helper::NumberToChar);
            o += '(';
            expr(e, o);
            o += ')';
            return;
        }
        return asText(e, o);
    case Type::Unknown:
        break;
    }
    expr(e, o);
}

void Emitter::numberArgs(std::span<const ExprPtr> args, std::string &o)
{
    for (size_t i = 0; i < args.size(); ++i) {
        if (i)
            o += ", ";
        if (args[i]->type == Type::Text)
            asNumber(*args[i], o);
        else
            expr(*args[i], o);
    }
}

void Emitter::numberHelperCall(Helper h, std::span<const ExprPtr> args, std::string &o)
{
    o += helper(h);
    o += '(';
    numberArgs(args, o);
    o += ')';
}

void Emitter::helperCall(Helper h, std::span<const ExprPtr> args, size_t textArgs, std::string &o)
{
    o += helper(h);
    o += '(';
    for (size_t i = 0; i < args.size(); ++i) {
        if (i)
            o += ", ";
        if (i < textArgs)
            asText(*args[i], o);
        else
            expr(*args[i], o);
    }
    o += ')';
}

} // namespace korax::server::dialect
