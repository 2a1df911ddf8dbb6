// What a table's column receives from INSERT and UPDATE: the value in the column's type
// (text read as a number in the session's NLS, a number or a date written as text), checked
// against the column's size, as Oracle stores it.
#include "emit.h"

namespace korax::server::dialect {

using namespace ast;

namespace {

using Kind = DeclaredType::Kind;

} // namespace

bool Emitter::needsStoring(const Target &t)
{
    return t.declared.kind != Kind::Other;
}

void Emitter::stored(const Expr &e, const Target &t, std::string &o)
{
    if (isNullLiteral(e) || !needsStoring(t))
        return expr(e, o);
    Operand v{expression(e), e.type, mayBeText(e)};
    stored(std::move(v), t, o);
}

void Emitter::stored(Operand v, const Target &t, std::string &o)
{
    switch (t.declared.kind) {
    case Kind::Number:
        return storedNumber(std::move(v), t.declared, o);
    case Kind::Text:
        if (t.declared.length <= 0) {
            o += textOperand(std::move(v));
            return;
        }
        o += helper(Helper::StoredText);
        o += '(';
        o += textOperand(std::move(v));
        o += ", ";
        o += std::to_string(t.declared.length);
        o += ", ";
        o += textLiteral(t.name);
        o += ')';
        return;
    case Kind::Date:
        o += helper(Helper::StoredDate);
        o += '(';
        o += v.sql;
        o += ')';
        return;
    case Kind::Other:
        o += v.sql;
        return;
    }
}

// INSERT ... SELECT: the query's rows as a common table, each of its columns going into
// the table's column as a value of VALUES would.
void Emitter::insertedQuery(const Dml &d, std::string &o)
{
    const Query &q = *d.query;
    bool wanted = false;
    for (const Target &t : d.targets)
        wanted = wanted || needsStoring(t);
    if (!wanted || !q.columnsKnown || q.columns.size() != d.targets.size()) {
        query(q, o);
        return;
    }
    o += "WITH korax_inserted(";
    for (size_t i = 0; i < d.targets.size(); ++i)
        o += (i ? ", c" : "c") + std::to_string(i + 1);
    o += ") AS (";
    query(q, o);
    o += ") SELECT ";
    for (size_t i = 0; i < d.targets.size(); ++i) {
        if (i)
            o += ", ";
        const Column &c = q.columns[i];
        const Type type = c.isDate ? Type::Date : c.isText ? Type::Text : Type::Unknown;
        stored(Operand{"c" + std::to_string(i + 1), type, !c.isDate}, d.targets[i], o);
    }
    o += " FROM korax_inserted";
}

} // namespace korax::server::dialect
