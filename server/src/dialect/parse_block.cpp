// An anonymous block as read: its DECLARE section and its statements, the control flow
// (IF, LOOP, WHILE, FOR, EXIT) flattened into steps that test a condition or jump.
#include "parse.h"

namespace korax::server::dialect {

using namespace ast;

Error plsError(std::string_view text, size_t offset, const std::string &what)
{
    // Oracle counts lines from 1 and the column in characters from 1.
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return oraErrorAt(offset, Ora::PlSqlCompilation, {std::to_string(line), std::to_string(column), what});
}

namespace {

std::string encountered(const Token &t)
{
    return "PLS-00103: Encountered the symbol \""
        + (t.kind == Token::Kind::End ? std::string("end-of-file") : std::string(t.text)) + "\"";
}

bool startsDml(const Token &t) { return t.isWord("INSERT") || t.isWord("UPDATE") || t.isWord("DELETE"); }

// The bind of a variable: never a name a caller can write (":\x01...").
std::string variableBind(const std::string &name, size_t loop) { return ":\x01" + name + (loop ? "\x01" + std::to_string(loop) : ""); }

} // namespace

void Parser::plsFail(size_t offset, const std::string &what) const
{
    throw plsError(m_text, offset, what);
}

const Variable *Parser::variableNamed(const Token &t) const
{
    if (!m_declared || t.kind != Token::Kind::Identifier)
        return nullptr;
    const std::string name = ident(t).oracle();
    for (auto it = m_inScope.rbegin(); it != m_inScope.rend(); ++it)
        if ((*m_declared)[*it].name == name)
            return &(*m_declared)[*it];
    return nullptr;
}

// Every variable is a bind before any value is read, so that the variables come first: the
// DECLARE section's names, then each FOR loop's index and its upper bound.
void Parser::reserveVariables(Statement &s)
{
    auto reserve = [&](const std::string &name, size_t offset, size_t loop, bool index) {
        Variable v;
        v.name = name;
        v.offset = offset;
        v.loopIndex = index;
        v.bind = m_binds.add(variableBind(name, loop));
        s.declared.push_back(std::move(v));
    };
    size_t k = m_pos;
    if (peek().isWord("DECLARE")) {
        for (++k; k < m_tokens.size() && !m_tokens[k].isWord("BEGIN"); ++k) {
            const bool startsDeclaration = k == m_pos + 1 || m_tokens[k - 1].is(";");
            if (startsDeclaration && m_tokens[k].kind == Token::Kind::Identifier)
                reserve(ident(m_tokens[k]).oracle(), m_tokens[k].offset, 0, false);
        }
    }
    m_nextLoop = s.declared.size();
    size_t loops = 0;
    for (; k + 2 < m_tokens.size(); ++k) {
        if (m_tokens[k].isWord("FOR") && m_tokens[k + 1].kind == Token::Kind::Identifier && m_tokens[k + 2].isWord("IN")) {
            ++loops;
            reserve(ident(m_tokens[k + 1]).oracle(), m_tokens[k + 1].offset, loops, true);
            reserve("", m_tokens[k + 1].offset, loops, false);
        }
    }
    s.variables = s.declared.size();
}

// [DECLARE declaration; ...] BEGIN statement; ... END[;]
void Parser::block(Statement &s)
{
    m_declared = &s.declared;
    reserveVariables(s);
    if (acceptWord("DECLARE")) {
        size_t index = 0;
        while (!peek().isWord("BEGIN")) {
            if (atEnd() || index == m_nextLoop)
                plsFail(peek().offset, encountered(peek()));
            declaration(s, index++);
            if (!accept(";"))
                plsFail(peek().offset, encountered(peek()));
        }
    }
    next();  // BEGIN
    statements(s, {"END"});
    next();  // END
    while (accept(";")) {
    }
    if (!atEnd())
        plsFail(peek().offset, encountered(peek()));
}

// CALL name(args)
void Parser::callStatement(Statement &s)
{
    next();  // CALL
    BlockStatement b;
    b.offset = peek().offset;
    b.call = routineCall();
    s.block.push_back(std::move(b));
    while (accept(";")) {
    }
    if (!atEnd())
        plsFail(peek().offset, encountered(peek()));
}

// name [CONSTANT] type [:= value | DEFAULT value], the type as written or another item's
// (name%TYPE); the value, if any, is the block's first assignment to it.
void Parser::declaration(Statement &s, size_t index)
{
    const Token &name = next();
    Variable &v = s.declared[index];
    if (!isName(name) || ident(name).oracle() != v.name)
        plsFail(name.offset, encountered(name));
    v.constant = acceptWord("CONSTANT");
    if (isName(peek()) && (peek(1).is(".") || peek(1).is("%"))) {
        do
            v.typeOf.push_back(ident(next()));
        while (accept(".") && isName(peek()));
        if (!accept("%") || !acceptWord("TYPE"))
            plsFail(peek().offset, encountered(peek()));
        // another variable's type is taken here; a column's when the catalogue is read
        if (v.typeOf.size() == 1) {
            const Token named{Token::Kind::Identifier, v.typeOf[0].text, v.typeOf[0].offset};
            const Variable *other = variableNamed(named);
            if (!other)
                plsFail(v.typeOf[0].offset, "PLS-00201: identifier '" + v.typeOf[0].oracle() + "' must be declared");
            v.type = typeFromText("NUMBER");
            v.type->text = other->type->text;
            v.type->value = other->type->value;
            v.type->args.clear();
            for (const ExprPtr &a : other->type->args) {
                ExprPtr copy = std::make_unique<Expr>(a->kind, a->offset);
                copy->text = a->text;
                v.type->args.push_back(std::move(copy));
            }
            v.byteLength = other->byteLength;
            v.typeOf.clear();
        }
    } else {
        v.type = std::make_unique<Expr>(Expr::Kind::Call, name.offset);
        v.type->args.push_back(std::make_unique<Expr>(Expr::Kind::Null, name.offset));
        const size_t typeAt = m_pos;
        castType(*v.type);
        for (size_t k = typeAt; k < m_pos; ++k)
            if (m_tokens[k].isWord("CHAR") && k > typeAt)
                v.byteLength = false;  // VARCHAR2(n CHAR): n characters
    }
    if (accept(":=") || acceptWord("DEFAULT")) {
        BlockStatement b;
        b.offset = peek().offset;
        b.assigned = expression();
        b.variable = index;
        step(s, std::move(b));
    } else if (v.constant) {
        plsFail(name.offset, "PLS-00322: declaration of a constant '" + v.name + "' must contain an initialization assignment");
    }
    m_inScope.push_back(index);
}

ExprPtr Parser::typeFromText(std::string_view text)
{
    const std::vector<Token> tokens = tokenize(text);
    Binds binds;
    Parser p(tokens, binds);
    ExprPtr type = std::make_unique<Expr>(Expr::Kind::Call, 0);
    type->args.push_back(std::make_unique<Expr>(Expr::Kind::Null, 0));
    p.castType(*type);
    return type;
}

size_t Parser::step(Statement &s, BlockStatement b)
{
    s.block.push_back(std::move(b));
    return s.block.size() - 1;
}

// Statements up to one of the words that end them (at least one statement).
void Parser::statements(Statement &s, std::initializer_list<std::string_view> ends)
{
    auto atEndWord = [&] {
        for (std::string_view w : ends)
            if (peek().isWord(w))
                return true;
        return false;
    };
    if (atEndWord())
        plsFail(peek().offset, encountered(peek()));
    while (!atEndWord()) {
        if (atEnd())
            plsFail(peek().offset, encountered(peek()));
        blockStatement(s);
    }
}

void Parser::blockStatement(Statement &s)
{
    const Token &first = peek();
    if (first.isWord("NULL") && peek(1).is(";")) {
        next();
        next();
        return;
    }
    if (first.isWord("IF"))
        return ifStatement(s);
    if (first.isWord("LOOP") || first.isWord("WHILE"))
        return loopStatement(s);
    if (first.isWord("FOR") && peek(1).kind == Token::Kind::Identifier && peek(2).isWord("IN"))
        return forLoop(s);
    if (first.isWord("EXIT"))
        return exitStatement(s);
    const bool dml = startsDml(first) || first.isWord("SELECT");
    if (peek(1).is(":=")) {
        assignment(s);
    } else if (first.isWord("SELECT")) {
        BlockStatement b;
        b.offset = first.offset;
        m_inSql = true;
        m_into = &b.into;
        b.query = query();
        m_inSql = false;
        m_into = nullptr;
        if (b.into.empty())
            plsFail(first.offset, "PLS-00428: an INTO clause is expected in this SELECT statement");
        step(s, std::move(b));
    } else if (dml) {
        BlockStatement b;
        b.offset = first.offset;
        m_inSql = true;
        b.dml = this->dml();
        m_inSql = false;
        step(s, std::move(b));
    } else {
        BlockStatement b;
        b.offset = first.offset;
        b.call = routineCall();
        step(s, std::move(b));
    }
    if (accept(";"))
        return;
    if (dml && !peek().isWord("END"))
        fail(Ora::NotProperlyEnded);
    plsFail(peek().offset, encountered(peek()));
}

// variable := value
void Parser::assignment(Statement &s)
{
    const size_t variable = writtenVariable(next(), "PLS-00363", "an assignment target");
    next();  // :=
    BlockStatement b;
    b.offset = peek().offset;
    b.assigned = expression();
    b.variable = variable;
    step(s, std::move(b));
}

// The variable a statement writes, as an index into the block's variables: PLS-00201 when
// none has the name, `code` when it is a constant or a loop's index.
size_t Parser::writtenVariable(const Token &name, std::string_view code, std::string_view target)
{
    const Variable *v = variableNamed(name);
    if (!v)
        plsFail(name.offset, "PLS-00201: identifier '" + ident(name).oracle() + "' must be declared");
    if (v->constant || v->loopIndex)
        plsFail(name.offset, std::string(code) + ": expression '" + v->name + "' cannot be used as " + std::string(target));
    return static_cast<size_t>(v - m_declared->data());
}

// SELECT items INTO variable, ... FROM ...: the block's first select takes it, no subquery.
void Parser::intoClause()
{
    std::vector<size_t> &into = *m_into;
    m_into = nullptr;
    if (!acceptWord("INTO"))
        return;
    do
        into.push_back(writtenVariable(next(), "PLS-00403", "an INTO-target of a SELECT/FETCH statement"));
    while (accept(","));
}

// IF c THEN ... [ELSIF c THEN ...]... [ELSE ...] END IF: each condition jumps past its
// statements when not TRUE, each branch's end jumps past the whole.
void Parser::ifStatement(Statement &s)
{
    next();  // IF
    std::vector<size_t> toEnd;
    for (;;) {
        BlockStatement test;
        test.offset = peek().offset;
        test.condition = condition();
        if (!acceptWord("THEN"))
            plsFail(peek().offset, encountered(peek()));
        const size_t t = step(s, std::move(test));
        statements(s, {"ELSIF", "ELSE", "END"});
        if (!peek().isWord("END")) {
            BlockStatement jump;
            jump.offset = peek().offset;
            toEnd.push_back(step(s, std::move(jump)));
        }
        s.block[t].jump = static_cast<long>(s.block.size());
        if (acceptWord("ELSIF"))
            continue;
        if (acceptWord("ELSE"))
            statements(s, {"END"});
        break;
    }
    next();  // END
    if (!acceptWord("IF") || !accept(";"))
        plsFail(peek().offset, encountered(peek()));
    for (size_t j : toEnd)
        s.block[j].jump = static_cast<long>(s.block.size());
}

// LOOP ... END LOOP; WHILE c LOOP ... END LOOP
void Parser::loopStatement(Statement &s)
{
    const size_t top = s.block.size();
    long loopTest = -1;
    if (acceptWord("WHILE")) {
        BlockStatement test;
        test.offset = peek().offset;
        test.condition = condition();
        loopTest = static_cast<long>(step(s, std::move(test)));
    }
    if (!acceptWord("LOOP"))
        plsFail(peek().offset, encountered(peek()));
    m_exits.emplace_back();
    statements(s, {"END"});
    endLoop(s, top, static_cast<size_t>(loopTest));
}

// The end of a loop being read: back to its top; its test and its EXITs leave it.
void Parser::endLoop(Statement &s, size_t top, size_t loopTest)
{
    next();  // END
    if (!acceptWord("LOOP") || !accept(";"))
        plsFail(peek().offset, encountered(peek()));
    BlockStatement back;
    back.jump = static_cast<long>(top);
    step(s, std::move(back));
    const long after = static_cast<long>(s.block.size());
    if (loopTest != static_cast<size_t>(-1))
        s.block[loopTest].jump = after;
    for (size_t e : m_exits.back())
        s.block[e].jump = after;
    m_exits.pop_back();
}

// FOR i IN [REVERSE] low .. high LOOP ... END LOOP: the bounds are read once into PLS_INTEGERs;
// the index, read-only, goes from one to the other.
void Parser::forLoop(Statement &s)
{
    next();  // FOR
    const Token &name = next();
    next();  // IN
    const bool reverse = acceptWord("REVERSE");
    const size_t index = m_nextLoop;
    const size_t bound = m_nextLoop + 1;
    m_nextLoop += 2;
    auto assign = [&](size_t variable, ExprPtr value) {
        BlockStatement b;
        b.offset = value->offset;
        b.assigned = std::move(value);
        b.variable = variable;
        step(s, std::move(b));
    };
    auto bind = [&](size_t variable, size_t offset) {
        ExprPtr e = std::make_unique<Expr>(Expr::Kind::Bind, offset);
        e->bind = (*m_declared)[variable].bind;
        return e;
    };
    for (size_t v : {index, bound})
        (*m_declared)[v].type = typeFromText("PLS_INTEGER");
    ExprPtr low = expression();
    if (!accept(".."))
        plsFail(peek().offset, encountered(peek()));
    ExprPtr high = expression();
    assign(index, std::move(reverse ? high : low));
    assign(bound, std::move(reverse ? low : high));
    if (!acceptWord("LOOP"))
        plsFail(peek().offset, encountered(peek()));
    const size_t top = s.block.size();
    BlockStatement test;
    test.offset = name.offset;
    test.condition = std::make_unique<Expr>(Expr::Kind::Compare, name.offset);
    test.condition->text = reverse ? ">=" : "<=";
    test.condition->args.push_back(bind(index, name.offset));
    test.condition->args.push_back(bind(bound, name.offset));
    const size_t loopTest = step(s, std::move(test));
    m_inScope.push_back(index);
    m_exits.emplace_back();
    statements(s, {"END"});
    m_inScope.pop_back();
    auto next = std::make_unique<Expr>(Expr::Kind::Chain, name.offset);
    next->args.push_back(bind(index, name.offset));
    next->ops.push_back(reverse ? "-" : "+");
    auto one = std::make_unique<Expr>(Expr::Kind::Number, name.offset);
    one->text = "1";
    next->args.push_back(std::move(one));
    assign(index, std::move(next));
    endLoop(s, top, loopTest);
}

// EXIT [WHEN c]: out of the innermost loop.
void Parser::exitStatement(Statement &s)
{
    const Token &exit = next();
    if (m_exits.empty())
        plsFail(exit.offset, "PLS-00376: illegal EXIT/CONTINUE statement; it must appear inside a loop");
    BlockStatement b;
    b.offset = exit.offset;
    if (acceptWord("WHEN")) {
        b.condition = condition();
        b.jumpWhen = true;
    }
    m_exits.back().push_back(step(s, std::move(b)));
    if (!accept(";"))
        plsFail(peek().offset, encountered(peek()));
}

} // namespace korax::server::dialect
