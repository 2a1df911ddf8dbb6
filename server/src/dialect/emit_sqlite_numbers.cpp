// Numbers of more digits than a double keeps, on SQLite: the server's functions carry them
// exactly (sqlite/exact_value.h), where SQLite's own operators would read them as other values.
#include "emit_sqlite.h"

#include "number_literal.h"

namespace korax::server::dialect {

using namespace ast;

void SqliteEmitter::numberLiteral(std::string_view text, std::string &o)
{
    if (!outrunsDouble(text)) {
        o += text;
        return;
    }
    o += "ora_dec('";
    o += text;
    o += "')";
}

void SqliteEmitter::negative(const Expr &operand, std::string &o)
{
    if (!mayBeExact(operand))
        return Emitter::negative(operand, o);
    o += "ora_neg(";
    asNumber(operand, o);
    o += ')';
}

bool SqliteEmitter::ordersNumbersItself(const Expr &l, const Expr &r)
{
    return l.type == Type::Number && r.type == Type::Number && (mayBeExact(l) || mayBeExact(r));
}

void SqliteEmitter::orderedNumbers(const Expr &l, std::string_view op, const Expr &r, std::string &o)
{
    if (!ordersNumbersItself(l, r))
        return Emitter::orderedNumbers(l, op, r, o);
    o += "(ora_cmp(";
    expr(l, o);
    o += ", ";
    expr(r, o);
    o += ") ";
    o += op;
    o += " 0)";
}

} // namespace korax::server::dialect
