// A block's variables: their types (a column's through %TYPE), what an assignment's value
// becomes in them, and the names its PL/SQL expressions may use.
#include "resolve.h"

#include "declared_type.h"

#include "ora_errors.h"
#include "parse.h"
#include "tokenizer.h"

#include <charconv>

namespace korax::server::dialect {

using namespace ast;

namespace {

std::string plsqlName(const Path &path)
{
    std::string name;
    for (const Ident &part : path)
        name += (name.empty() ? "" : ".") + part.oracle();
    return name;
}

long sizeOf(const Expr &type, size_t arg, long otherwise)
{
    if (type.args.size() <= arg || type.args[arg]->kind != Expr::Kind::Number)
        return otherwise;
    long n = otherwise;
    const std::string_view t = type.args[arg]->text;
    std::from_chars(t.data(), t.data() + t.size(), n);
    return n;
}

// A column's type as a declaration of a variable writes it. Text columns count
// characters, as the plant's schema declares them.
std::string declarationOf(const Catalogue::Column &c)
{
    const DeclaredType &d = c.declared;
    switch (d.kind) {
    case DeclaredType::Kind::Number:
        return d.precision == 0 ? "NUMBER"
                                : "NUMBER(" + std::to_string(d.precision) + "," + std::to_string(d.scale) + ")";
    case DeclaredType::Kind::Date:
        return "DATE";
    case DeclaredType::Kind::Text:
        return (c.isChar ? "CHAR(" : "VARCHAR2(") + std::to_string(d.length > 0 ? d.length : 32767) + " CHAR)";
    case DeclaredType::Kind::Other:
        break;
    }
    return c.isDate ? "DATE" : c.isText ? "VARCHAR2(32767 CHAR)" : "NUMBER";
}

// table.column%TYPE or schema.table.column%TYPE.
void columnType(Variable &v, const Catalogue &catalogue, Statement &s)
{
    Path table(v.typeOf.begin(), v.typeOf.end() - 1);
    const Ident &column = v.typeOf.back();
    const Catalogue::Columns columns = table.empty() || !catalogue.columnsOf ? Catalogue::Columns()
                                                                               : catalogue.columnsOf(lowerDotted(table));
    if (columns.empty())
        throw plsError(s.text, v.typeOf.front().offset, "PLS-00201: identifier '" + plsqlName(table) + "' must be declared");
    for (const Catalogue::Column &c : columns) {
        if (!equalsIgnoreCase(c.name, column.bare()) || (column.quoted && toUpperAscii(c.name) != column.bare()))
            continue;
        // the type's sizes are views of its text, kept with the statement
        s.texts.push_back(std::make_unique<std::string>(declarationOf(c)));
        v.type = Parser::typeFromText(*s.texts.back());
        v.byteLength = false;
        return;
    }
    throw plsError(s.text, column.offset, "PLS-00302: component '" + column.oracle() + "' must be declared");
}

// The value as a CAST to the variable's type: NUMBER(p, s) rounds to s; text is checked
// against the length when assigned (never cut), so it is read whole.
ExprPtr castTo(const Variable &v, ExprPtr value)
{
    auto cast = std::make_unique<Expr>(Expr::Kind::Call, value->offset);
    cast->path.push_back(Ident{"CAST", false, value->offset});
    cast->text = v.type->text;
    cast->args.push_back(std::move(value));
    if (v.type->text == "VARCHAR2" || v.type->text == "CHAR") {
        cast->text = "VARCHAR2";
        auto longest = std::make_unique<Expr>(Expr::Kind::Number, cast->offset);
        longest->text = "32767";
        cast->args.push_back(std::move(longest));
        return cast;
    }
    for (size_t i = 1; i < v.type->args.size(); ++i) {
        const Expr &size = *v.type->args[i];
        auto copy = std::make_unique<Expr>(size.kind, size.offset);
        copy->text = size.text;
        cast->args.push_back(std::move(copy));
    }
    return cast;
}

void requireDeclared(const Statement &s, const Expr &e)
{
    if (e.kind == Expr::Kind::Name && e.path.size() == 1)
        throw plsError(s.text, e.offset, "PLS-00201: identifier '" + e.path[0].oracle() + "' must be declared");
    for (const ExprPtr &a : e.args)
        requireDeclared(s, *a);
}

} // namespace

std::vector<BindType> bindTypes(const Statement &statement, const std::vector<std::string> &dateBinds)
{
    std::vector<BindType> types(statement.bindNames.size());
    for (size_t i = 0; i < types.size(); ++i)
        for (const std::string &name : dateBinds)
            if (equalsIgnoreCase(statement.bindNames[i], name))
                types[i].type = Type::Date;
    // a VARCHAR2 stays a text bind of no known type, which no engine takes for a CHAR
    for (const Variable &v : statement.declared) {
        const std::string_view type = v.type ? v.type->text : std::string_view();
        types[v.bind] = {type == "DATE"     ? Type::Date
                         : type == "NUMBER" ? Type::Number
                         : type == "CHAR"   ? Type::Text
                                            : Type::Unknown,
                         type == "CHAR"};
    }
    return types;
}

void resolveDeclarations(Statement &s, const Catalogue &catalogue)
{
    for (Variable &v : s.declared)
        if (!v.typeOf.empty())
            columnType(v, catalogue, s);
    for (BlockStatement &b : s.block) {
        if (b.assigned)
            b.assigned = castTo(s.declared[b.variable], std::move(b.assigned));
        // a selected value takes its variable's type as an assigned one does, where each
        // column is an item of one select
        if (b.query && b.query->branches.size() == 1 && b.query->branches[0].select) {
            std::vector<SelectItem> &items = b.query->branches[0].select->items;
            for (size_t i = 0; i < items.size() && i < b.into.size(); ++i)
                if (items[i].expr)
                    items[i].expr = castTo(s.declared[b.into[i]], std::move(items[i].expr));
        }
    }
}

void resolveSteps(Statement &s, const Catalogue &catalogue, const std::function<void(Expr &)> &expression,
                  const std::function<void(Dml &)> &dml, const std::function<void(Query &)> &query)
{
    for (BlockStatement &b : s.block) {
        if (b.query) {
            query(*b.query);
            // as many variables as columns (Oracle reports it as the SQL statement's error)
            const size_t columns = b.query->columns.size();
            if (b.query->columnsKnown && columns != b.into.size())
                throw plsError(s.text, b.offset, columns > b.into.size() ? "PL/SQL: ORA-00913: too many values"
                                                                         : "PL/SQL: ORA-00947: not enough values");
        } else if (Expr *plsql = b.assigned ? b.assigned.get() : b.condition.get()) {
            requireDeclared(s, *plsql);
            expression(*plsql);
        } else if (b.dml) {
            dml(*b.dml);
        } else if (b.call) {
            // A procedure the server lacks, named as Oracle's PL/SQL compiler names it.
            if (catalogue.isRoutine && !catalogue.isRoutine(lowerDotted(b.call->routine)))
                throw plsError(s.text, b.call->routine.front().offset,
                               "PLS-00201: identifier '" + plsqlName(b.call->routine) + "' must be declared");
            for (ExprPtr &a : b.call->args) {
                requireDeclared(s, *a);
                expression(*a);
            }
        }
    }
}

Translation::Fit fitOf(const Statement &s, size_t variable)
{
    const Variable &v = s.declared[variable];
    const Expr &type = *v.type;
    Translation::Fit fit;
    // a FOR loop's bounds must be numbers
    fit.required = v.loopIndex || v.name.empty();
    if (type.text == "VARCHAR2" || type.text == "CHAR") {
        fit.length = sizeOf(type, 1, 1);
        fit.bytes = v.byteLength;
        fit.padded = type.text == "CHAR";
    } else if (type.text == "NUMBER") {
        fit.plsInteger = type.value == "PLS_INTEGER";
        if (type.args.size() >= 2 && type.args[1]->kind == Expr::Kind::Number) {
            fit.precision = static_cast<int>(sizeOf(type, 1, 38));
            fit.scale = static_cast<int>(sizeOf(type, 2, 0));
        }
    }
    return fit;
}

} // namespace korax::server::dialect
