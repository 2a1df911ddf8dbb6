// The front end: tokenize, read into a syntax tree, resolve names and types, write the engine's text.
#include "translator.h"

#include "emitters.h"
#include "ora_errors.h"
#include "parse.h"
#include "resolve.h"
#include "tokenizer.h"

#include <algorithm>

namespace korax::server::dialect {

std::string mangledRoutineName(const std::string &dottedLowerName)
{
    std::string r;
    r.reserve(dottedLowerName.size() + 8);
    for (char c : dottedLowerName) {
        if (c == '.')
            r += "__";
        else
            r += c;
    }
    return r;
}

std::vector<std::string> bindNames(std::string_view oracleSql)
{
    Binds binds;
    for (const Token &t : tokenize(oracleSql))
        if (t.kind == Token::Kind::Bind)
            binds.add(t.text);
    return std::move(binds.names);
}

void Translation::checkBindsReadAsDates(const std::vector<Value> &values) const
{
    for (const size_t i : bindsReadAsDates)
        if (i < values.size() && (values[i].type() == Value::Type::Integer || values[i].type() == Value::Type::Float))
            throw oraError(Ora::InconsistentDatatypes, {"expected DATE got NUMBER"});
}

namespace {

Translation emit(const ast::Statement &s, Emitter &emitter)
{
    Translation t;
    switch (s.kind) {
    case ast::Statement::Kind::Query:
        t.kind = Translation::Kind::Query;
        t.sql = emitter.query(*s.query);
        t.locksRows = s.query->forUpdate;
        if (s.query->columnsKnown) {
            for (const ast::Column &c : s.query->columns) {
                t.columnNames.push_back(c.name);
                t.columnIsDate.push_back(c.isDate);
            }
        }
        break;
    case ast::Statement::Kind::Dml:
        t.kind = Translation::Kind::Dml;
        t.sql = emitter.dml(*s.dml);
        break;
    case ast::Statement::Kind::Block:
        t.kind = Translation::Kind::Block;
        for (const ast::BlockStatement &b : s.block) {
            Translation::BlockItem item;
            if (b.assigned) {
                item.sql = "SELECT " + emitter.expression(*b.assigned);
                item.assignTo = static_cast<long>(s.declared[b.variable].bind);
                item.assignDate = b.assigned->type == ast::Type::Date;
                item.fit = fitOf(s, b.variable);
            } else if (b.query) {
                item.sql = emitter.query(*b.query);
                for (size_t i = 0; i < b.into.size(); ++i) {
                    const ast::Variable &v = s.declared[b.into[i]];
                    const bool dateColumn = i < b.query->columns.size() && b.query->columns[i].isDate;
                    item.into.push_back({static_cast<long>(v.bind), dateColumn || v.type->text == "DATE", fitOf(s, b.into[i])});
                }
            } else if (b.dml) {
                item.sql = emitter.dml(*b.dml);
            } else if (b.call) {
                item.isCall = true;
                item.routine = ast::lowerDotted(b.call->routine);
                for (const ast::ExprPtr &a : b.call->args)
                    item.argumentSql.push_back(emitter.expression(*a));
                item.sql = emitter.blockCall(*b.call);
            } else {
                item.jump = b.jump;
                item.jumpWhen = b.jumpWhen;
                if (b.condition)
                    item.sql = "SELECT CASE WHEN " + emitter.expression(*b.condition) + " THEN 1 ELSE 0 END";
            }
            t.block.push_back(std::move(item));
        }
        break;
    case ast::Statement::Kind::SetRole:
        t.kind = Translation::Kind::SetRole;
        t.role = s.role;
        t.rolePassword = s.rolePassword;
        break;
    }
    t.variableNames.assign(s.bindNames.begin(), s.bindNames.begin() + static_cast<std::ptrdiff_t>(s.variables));
    t.paramNames.assign(s.bindNames.begin() + static_cast<std::ptrdiff_t>(s.variables), s.bindNames.end());
    t.bindsReadAsDates = emitter.bindsReadAsDates();
    return t;
}

} // namespace

Translation translate(std::string_view oracleSql, const Catalogue &catalogue, Engine engine,
                      const std::vector<std::string> &dateBinds)
{
    try {
        ast::Statement s = parseStatement(oracleSql);
        std::optional<Error> bindFailure = resolve(s, catalogue, dateBinds);
        Translation t = emit(s, *emitterFor(engine));
        t.bindFailure = std::move(bindFailure);
        for (const std::string &name : t.paramNames)
            if (std::any_of(dateBinds.begin(), dateBinds.end(),
                            [&](const std::string &d) { return equalsIgnoreCase(d, name); }))
                t.dateBinds.push_back(name);
        return t;
    } catch (Error &e) {
        // Every error is about the text: one without a place of its own points at its start.
        if (e.offset() < 0)
            e.setOffset(0);
        throw;
    }
}

} // namespace korax::server::dialect
