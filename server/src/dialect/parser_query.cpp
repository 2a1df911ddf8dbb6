// SELECT statements: set operators, FROM (tables, inline views, table functions,
// joins), select lists with Oracle column names, ORDER BY with Oracle NULL order.
#include "parser.h"

#include <algorithm>

#include "ora_errors.h"

namespace korax::server::dialect {

namespace {

// EXCEPT is taken beside Oracle's MINUS, and query() writes both as EXCEPT. selectCore() also uses
// this test to find where a select list without FROM ends.
bool isSetOperator(const Token &t)
{
    return t.isWord("UNION") || t.isWord("INTERSECT") || t.isWord("MINUS") || t.isWord("EXCEPT");
}

// OUTER is left out because it cannot begin a join; fromClause() takes it after one of these
// words. All of them are also listed in isReservedAfterItem(), without which "FROM a LEFT JOIN b"
// would read LEFT as the alias of a.
bool isJoinWord(const Token &t)
{
    return t.isWord("JOIN") || t.isWord("INNER") || t.isWord("LEFT") || t.isWord("RIGHT") || t.isWord("FULL")
        || t.isWord("CROSS") || t.isWord("NATURAL");
}

} // namespace

namespace {

// SQLite runs at most 500 branches in one compound SELECT; a longer chain of one
// operator is split into groups, each read as an inline view.
constexpr size_t maxCompoundBranches = 400;

// Joins the branches from up to but not including to. operators[i - 1] stands between branches i -
// 1 and i, so the operators vector is one shorter than branches. The range must hold at least one
// branch, since branches[from] is read unconditionally.
std::string joinBranches(const std::vector<std::string> &branches, size_t from, size_t to,
                         const std::vector<std::string> &operators)
{
    std::string sql = branches[from];
    for (size_t i = from + 1; i < to; ++i)
        sql += " " + operators[i - 1] + " " + branches[i];
    return sql;
}

// Gives the whole chain as one SQL text, in a flat form up to the limit and grouped beyond it.
// With 1000 UNION ALL branches the groups are 0-399, 400-799 and 800-999, which makes three outer
// branches.
std::string compound(const std::vector<std::string> &branches, const std::vector<std::string> &operators)
{
    // A single SELECT has no operators and leaves here, so operators.front() below never reads an
    // empty vector.
    if (branches.size() <= maxCompoundBranches)
        return joinBranches(branches, 0, branches.size(), operators);
    const bool oneOperator = std::all_of(operators.begin(), operators.end(),
                                         [&](const std::string &op) { return op == operators.front(); });
    // Grouping moves the brackets of the chain. UNION and UNION ALL give the same rows either way,
    // but a MINUS b MINUS c is not a MINUS (b MINUS c), so other operators are refused when the
    // chain is long.
    const bool associative = operators.front() == "UNION ALL" || operators.front() == "UNION";
    // The outer query is a compound too and keeps to the same limit: 400 groups of 400 allow
    // 160000 branches.
    if (!oneOperator || !associative || branches.size() > maxCompoundBranches * maxCompoundBranches)
        throw oraError(Ora::Unimplemented,
                       {"compound query too long: at most " + std::to_string(maxCompoundBranches) + " branches, or "
                        + std::to_string(maxCompoundBranches * maxCompoundBranches)
                        + " joined by one UNION or UNION ALL"});
    // Step through the branches in groups of 400; the last group is cut at branches.size(). The
    // operator between two groups is the one that joined their edge branches, as all of them are
    // equal here.
    std::string sql;
    for (size_t i = 0; i < branches.size(); i += maxCompoundBranches) {
        if (i)
            sql += " " + operators.front() + " ";
        sql += "SELECT * FROM (" + joinBranches(branches, i, std::min(branches.size(), i + maxCompoundBranches), operators) + ")";
    }
    return sql;
}

} // namespace

// Drops the first character of the token, the bind marker, and then a pair of double quotes if
// there is one, so :"dept" and :dept both give dept.
std::string Binds::nameOf(std::string_view bindToken)
{
    std::string name(bindToken.substr(1));
    if (name.size() >= 2 && name.front() == '"')
        name = name.substr(1, name.size() - 2);
    return name;
}

// Returns the zero-based index of the bind and adds it on first sight. The key is upper-cased, so
// :id and :ID share one index, while names keeps the spelling met first.
size_t Binds::add(std::string_view bindToken)
{
    std::string name = nameOf(bindToken);
    // names.size() is the index the name gets if it is new; try_emplace leaves an existing entry
    // alone. The push_back below must follow at once, or index and position in names drift apart.
    const auto [it, added] = m_index.try_emplace(toUpperAscii(name), names.size());
    if (added)
        names.push_back(std::move(name));
    return it->second;
}

// SQLite numbers its parameters from 1, hence the + 1. The explicit number lets a repeated bind
// share one value and frees the SQL from the order of reading, which selectCore() changes by
// reading FROM before the select list.
std::string Binds::placeholder(std::string_view bindToken)
{
    return "?" + std::to_string(add(bindToken) + 1);
}

Parser::Parser(const std::vector<Token> &tokens, const Catalogue &catalogue, Binds &binds)
    : m_tokens(tokens), m_catalogue(catalogue), m_binds(binds)
{
}

// Looks k tokens ahead without moving. Beyond the end it keeps returning the last token, so
// callers may test peek(1) and peek(2) without a length check. The token list must not be empty.
const Token &Parser::peek(size_t k) const
{
    const size_t i = m_pos + k;
    return i < m_tokens.size() ? m_tokens[i] : m_tokens.back();
}

// Returns the current token and steps on, but stays on the last one however often it is called. A
// loop that skips tokens therefore needs an atEnd() test or it would not finish.
const Token &Parser::next()
{
    const Token &t = peek();
    if (m_pos < m_tokens.size() - 1)
        ++m_pos;
    return t;
}

// Consumes the word only if it matches; on false the position is unchanged, so several
// alternatives can be tried in a row.
bool Parser::acceptWord(std::string_view w)
{
    if (!peek().isWord(w))
        return false;
    next();
    return true;
}

bool Parser::accept(std::string_view op)
{
    if (!peek().is(op))
        return false;
    next();
    return true;
}

// The code passed is the one reported when the word is absent, but at the end of the text fail()
// may report a missing expression in its place.
void Parser::expectWord(std::string_view w, Ora code)
{
    if (!acceptWord(w))
        fail(code);
}

void Parser::expect(std::string_view op, Ora code)
{
    if (!accept(op))
        fail(code);
}

// Counts one level of recursion for as long as the object lives, which bounds the depth of the
// call stack on deeply nested input.
Parser::Nesting::Nesting(Parser &p) : m_parser(p)
{
    if (++m_parser.m_depth > maxNestingDepth) {
        // An object whose constructor throws is not destroyed by its destructor, so the level just
        // added has to be taken back here.
        --m_parser.m_depth;
        throw oraError(Ora::Unimplemented, {"statement nested too deeply: more than " + std::to_string(maxNestingDepth)
                                            + " levels of parentheses, subqueries, CASE, NOT or signs"});
    }
}

void Parser::fail(Ora code, std::initializer_list<std::string_view> details) const
{
    // Running out of text where something was expected reads as a missing expression.
    if (atEnd() && code != Ora::NotProperlyEnded && code != Ora::MissingRightParenthesis)
        throw oraError(Ora::MissingExpression);
    throw oraError(code, details);
}

// Tells whether a word after a select item or a FROM item carries on the statement and so is not
// an alias without AS. A clause word missing from this list would be swallowed as an alias by
// selectList() or fromItem().
bool Parser::isReservedAfterItem(const Token &t)
{
    static constexpr std::string_view words[] = {
        "FROM", "WHERE", "GROUP", "HAVING", "ORDER", "UNION", "INTERSECT", "MINUS", "EXCEPT", "CONNECT",
        "START", "JOIN", "INNER", "LEFT", "RIGHT", "FULL", "CROSS", "NATURAL", "ON", "USING", "FOR",
        "INTO", "SET", "VALUES", "SELECT", "WITH", "AND", "OR", "NOT", "IS", "IN", "LIKE", "BETWEEN",
        "THEN", "ELSE", "END", "WHEN", "AS", "ASC", "DESC", "NULLS", "OUTER", "LIMIT", "FETCH", "OFFSET",
        "RETURNING", "LOG"};
    // A quoted identifier is never a keyword here: in SELECT a "FROM" the second name is an alias.
    if (t.kind != Token::Kind::Identifier)
        return false;
    for (std::string_view w : words)
        if (t.isWord(w))
            return true;
    return false;
}

// Reads one whole query, from WITH to FOR UPDATE, and returns its SQL. parent is the scope of the
// enclosing query, or null at the top. columns and columnsKnown describe the first branch, since a
// compound query takes its column names from there.
std::string Parser::query(const Scope *parent, std::vector<Column> &columns, bool &columnsKnown)
{
    const Nesting level(*this);
    std::string sql = peek().isWord("WITH") ? withClause(parent) : std::string();
    Scope firstScope;
    std::vector<std::string> branches{selectCore(parent, columns, columnsKnown, firstScope)};
    std::vector<std::string> operators;
    // Each selectCore() leaves its row limit in m_pendingLimit and overwrites what was there, so
    // the first branch's limit is copied before the next branch is read.
    std::string limit = m_pendingLimit;
    while (isSetOperator(peek())) {
        const Token &op = next();
        // SQLite has no MINUS; its EXCEPT does the same. The other operators pass through in upper
        // case.
        std::string opSql = op.isWord("MINUS") ? "EXCEPT" : toUpperAscii(op.text);
        if (acceptWord("ALL"))
            opSql += " ALL";
        std::vector<Column> more;
        bool moreKnown = false;
        Scope branchScope;
        branches.push_back(selectCore(parent, more, moreKnown, branchScope));
        operators.push_back(std::move(opSql));
        // A LIMIT in SQLite applies to the whole compound, whereas ROWNUM counts the rows of one
        // branch. With a limit in either the first branch or the one just read, the query is
        // refused.
        if (!limit.empty() || !m_pendingLimit.empty())
            throw oraError(Ora::InvalidSqlStatement);
        // A result column counts as a date once it is a date in one of the branches, so SELECT
        // NULL ... UNION SELECT hiredate ... still gives a date column. Columns beyond the shorter
        // list are left alone.
        for (size_t i = 0; i < columns.size() && i < more.size(); ++i)
            columns[i].isDate = columns[i].isDate || more[i].isDate;
    }
    sql += compound(branches, operators);
    // The sort expressions are resolved against the sources of the first branch, which is why its
    // scope is kept apart from those of later branches.
    if (peek().isWord("ORDER"))
        sql += orderBy(firstScope);
    if (acceptWord("FOR")) {
        // FOR UPDATE [OF ...] [NOWAIT | WAIT n | SKIP LOCKED]: one writer at a time anyway.
        expectWord("UPDATE", Ora::MissingKeyword);
        // The rest of the clause is dropped from the SQL. The skip stops at a closing parenthesis
        // or semicolon because those belong to whatever surrounds this query.
        while (!atEnd() && !peek().is(")") && !peek().is(";"))
            next();
    }
    // SQLite wants LIMIT after ORDER BY, so the limit found while reading WHERE is held back until
    // here.
    if (!limit.empty())
        sql += " LIMIT " + limit;
    return sql;
}


// WITH name [(columns)] AS (query) [, ...]
std::string Parser::withClause(const Scope *parent)
{
    next();  // WITH
    std::string sql = "WITH ";
    do {
        const Token &name = next();
        if (name.kind != Token::Kind::Identifier && name.kind != Token::Kind::QuotedIdentifier)
            fail(Ora::InvalidTableName);
        // An optional column list renames the query's columns: WITH t (a, b) AS (...) stores A and
        // B for later lookups and also writes the list into the SQL.
        std::vector<std::string> names;
        if (accept("(")) {
            do
                names.push_back(oracleName(next()));
            while (accept(","));
            expect(")", Ora::MissingRightParenthesis);
        }
        expectWord("AS", Ora::MissingKeyword);
        expect("(", Ora::MissingLeftParenthesis);
        std::vector<Column> cols;
        bool known = false;
        const std::string body = query(parent, cols, known);
        expect(")", Ora::MissingRightParenthesis);
        // Names and columns are paired up to the shorter of the two, so a list of the wrong length
        // does not index out of range.
        for (size_t i = 0; i < names.size() && i < cols.size(); ++i)
            cols[i].name = names[i];
        std::string columnList;
        for (const std::string &n : names)
            columnList += (columnList.empty() ? "(" : ", ") + quoteIdentifier(n);
        if (!columnList.empty())
            columnList += ")";
        // "WITH " is 5 characters long; anything longer means an earlier entry is already there
        // and needs a comma.
        sql += (sql.size() > 5 ? ", " : "") + std::string(name.text) + columnList + " AS (" + body + ")";
        // The entry is made after its body has been read, so the next entries and the main query
        // find it but its own body does not. Columns that are not known are stored as an empty
        // list, which fromItem() reads as unknown.
        m_ctes.emplace_back(name.kind == Token::Kind::QuotedIdentifier ? toLowerAscii(name.unquoted())
                                                                       : toLowerAscii(name.text),
                            known ? cols : std::vector<Column>());
    } while (accept(","));
    return sql + " ";
}

// Reads one branch of a query, from SELECT to HAVING, or a parenthesised query. It fills scope
// with the FROM items, which must outlive the call for ORDER BY, and leaves the branch's row limit
// in m_pendingLimit.
std::string Parser::selectCore(const Scope *parent, std::vector<Column> &columns, bool &columnsKnown, Scope &scope)
{
    if (accept("(")) {
        // A parenthesised branch: SQLite takes it as a subquery.
        std::vector<Column> inner;
        bool known = false;
        const std::string sql = query(parent, inner, known);
        expect(")", Ora::MissingRightParenthesis);
        columns = inner;
        columnsKnown = known;
        m_pendingLimit.clear();  // the inner query placed its own
        // The columns are listed by name when they are known; otherwise the star takes whatever
        // the inner query gives.
        std::string list;
        for (const Column &c : inner)
            list += (list.empty() ? "" : ", ") + quoteIdentifier(c.name);
        return "SELECT " + (known && !list.empty() ? list : std::string("*")) + " FROM (" + sql + ")";
    }
    expectWord("SELECT", Ora::MissingSelect);
    std::string sql = "SELECT ";
    if (acceptWord("DISTINCT") || acceptWord("UNIQUE"))
        sql += "DISTINCT ";
    else
        acceptWord("ALL");
    scope.parent = parent;
    // The select list refers to the FROM list: read FROM first, then come back.
    const size_t listStart = m_pos;
    // Skip the select list to find its FROM. The depth count passes over a FROM in parentheses, as
    // in SELECT (SELECT 1 FROM dual) x FROM emp, where the first FROM is at depth 1. A ")" at
    // depth 0 closes the enclosing subquery and ends the search.
    int depth = 0;
    while (!atEnd()) {
        const Token &t = peek();
        if (t.is("("))
            ++depth;
        else if (t.is(")")) {
            if (depth == 0)
                break;
            --depth;
        } else if (depth == 0 && (t.isWord("FROM") || isSetOperator(t) || t.is(";")))
            break;
        next();
    }
    if (depth > 0)
        throw oraError(Ora::MissingRightParenthesis);
    if (!peek().isWord("FROM")) {
        // Go back to the list so the error fits it: with nothing after SELECT an expression is
        // missing, with something there it is FROM that is missing.
        m_pos = listStart;
        if (atEnd() || peek().isWord("FROM"))
            fail(Ora::MissingExpression);
        throw oraError(Ora::FromNotFound);
    }
    next();
    // What this core reads is its own: a collector of its own keeps it from an
    // enclosing select item's.
    m_usage.emplace_back();
    // Takes the collector off the stack on every way out, also when a syntax error is thrown, so
    // pushes and pops stay paired.
    struct Pop
    {
        std::vector<Usage> &stack;
        ~Pop() { stack.pop_back(); }
    } pop{m_usage};
    const std::string from = fromClause(scope);
    const size_t afterFrom = m_pos;
    m_pos = listStart;
    std::vector<ItemUsage> items;
    sql += selectList(scope, columns, columnsKnown, items);
    // The list must end exactly at FROM. In SELECT a b c FROM t the list stops at c, after the
    // alias b, and the query is refused here.
    if (!peek().isWord("FROM"))
        throw oraError(Ora::FromNotFound);
    // FROM has been read already; carry on behind it instead of reading it twice.
    m_pos = afterFrom;
    sql += " FROM " + from;
    std::string limit;
    if (acceptWord("WHERE")) {
        const std::string where = whereClause(scope, limit);
        if (!where.empty())
            sql += " WHERE " + where;
    }
    if (peek().isWord("GROUP")) {
        next();
        expectWord("BY", Ora::MissingBy);
        sql += " GROUP BY ";
        // Each grouping expression is read with a usage collector of its own, so that
        // checkGrouping() can tell which columns it alone reads.
        std::vector<ItemUsage> groupBy;
        do {
            // The text ends in a space right after "GROUP BY ", which marks the first expression;
            // later ones need a comma.
            if (sql.back() != ' ')
                sql += ", ";
            m_usage.emplace_back();
            const Expr e = expression(scope);
            groupBy.push_back(ItemUsage{toUpperAscii(e.sql), std::move(m_usage.back())});
            m_usage.pop_back();
            sql += e.sql;
        } while (accept(","));
        checkGrouping(items, &groupBy);
    } else {
        checkGrouping(items, nullptr);
    }
    if (acceptWord("HAVING"))
        sql += " HAVING " + requireCondition(expression(scope)).sql;
    // This has to come last: subqueries in the list, FROM, WHERE or HAVING pass through the same
    // member and may have left their own limit there.
    m_pendingLimit = limit;
    return sql;
}

// WHERE with Oracle's "ROWNUM <= n" (also < n, = 1) as a top-level condition: it
// becomes a LIMIT (applied after ORDER BY, where Oracle applies it before).
std::string Parser::whereClause(const Scope &scope, std::string &limit)
{
    // Reads the conditions joined by AND one at a time, keeping the SQL of each apart from a
    // ROWNUM condition, whose value goes to limit.
    std::vector<std::string> parts;
    do {
        if (peek().isWord("ROWNUM") && (peek(1).is("<=") || peek(1).is("<") || peek(1).is("="))
            && (peek(2).kind == Token::Kind::Number || peek(2).kind == Token::Kind::Bind)) {
            next();
            const std::string op(next().text);
            const Token &v = next();
            const std::string value = v.kind == Token::Kind::Bind ? m_binds.placeholder(v.text) : std::string(v.text);
            // ROWNUM < 10 gives the limit (10 - 1), thus 9 rows. ROWNUM = 1 gives one row, and =
            // with another number gives none, because no row can be second before there is a
            // first.
            limit = op == "<=" ? value
                : op == "<"    ? "(" + value + " - 1)"
                               : "(CASE WHEN " + value + " = 1 THEN 1 ELSE 0 END)";
            // In a do-while loop continue goes to the condition, so a following AND is still
            // consumed.
            continue;
        }
        parts.push_back(requireCondition(notExpr(scope)).sql);
    } while (acceptWord("AND"));
    if (parts.empty())
        return std::string();
    std::string sql = balancedChain(parts, 0, parts.size(), " AND ");
    if (peek().isWord("OR")) {
        // A limit under OR would not hold for the rows the other side lets in, so it cannot be
        // taken out of the condition.
        if (!limit.empty())
            throw oraError(Ora::InvalidSqlStatement);
        // AND binds tighter than OR: what was read so far becomes the first term, and andExpr()
        // reads each further term with its own ANDs.
        std::vector<std::string> terms{"(" + sql + ")"};
        while (acceptWord("OR"))
            terms.push_back(requireCondition(andExpr(scope)).sql);
        sql = balancedChain(terms, 0, terms.size(), " OR ");
    }
    return sql;
}

// A grouped query selects GROUP BY expressions, aggregates and what is built of them
// (ORA-00979); without GROUP BY an aggregate leaves no room for a plain column (ORA-00937).
void Parser::checkGrouping(const std::vector<ItemUsage> &items, const std::vector<ItemUsage> *groupBy) const
{
    if (!groupBy) {
        bool aggregate = false, plain = false;
        for (const ItemUsage &item : items) {
            aggregate = aggregate || item.usage.aggregate;
            plain = plain || !item.usage.columns.empty();
        }
        if (aggregate && plain)
            throw oraError(Ora::NotSingleGroup);
        return;
    }
    // An item passes whole if its upper-cased SQL equals that of a grouping expression; otherwise
    // the columns it reads outside aggregates are looked at one by one. With GROUP BY a || b, the
    // item a || b passes but a alone does not, as that grouping reads two columns.
    for (const ItemUsage &item : items) {
        bool whole = false;
        for (const ItemUsage &g : *groupBy)
            whole = whole || g.sql == item.sql;
        if (whole)
            continue;
        for (const std::string &column : item.usage.columns) {
            bool grouped = false;
            for (const ItemUsage &g : *groupBy)
                grouped = grouped || (g.usage.columns.size() == 1 && g.usage.columns.front() == column);
            if (!grouped)
                throw oraError(Ora::NotGroupByExpression);
        }
    }
}

// Translates the items and records for each its output name, whether it is a date, and what it
// reads. Names are always written out with AS, since the names SQLite would choose differ from
// Oracle's.
std::string Parser::selectList(const Scope &scope, std::vector<Column> &columns, bool &columnsKnown,
                               std::vector<ItemUsage> &usages)
{
    columnsKnown = true;
    std::string sql;
    do {
        if (!sql.empty())
            sql += ", ";
        // * or alias.*
        const bool star = peek().is("*");
        // Three tokens are tested ahead, because alias.column begins the same way and must go to
        // expression() untouched.
        const bool qualifiedStar = (peek().kind == Token::Kind::Identifier || peek().kind == Token::Kind::QuotedIdentifier)
            && peek(1).is(".") && peek(2).is("*");
        if (star || qualifiedStar) {
            std::string qualifier;
            if (qualifiedStar) {
                const Token &q = next();
                qualifier = q.kind == Token::Kind::QuotedIdentifier ? q.unquoted() : std::string(q.text);
                next();
            }
            next();
            std::string expanded;
            bool known = true;
            bool matched = false;
            // A star is replaced by the columns of the matching sources, in FROM order. One source
            // with unknown columns stops this, since a partial list would lose columns; the star
            // is then passed on and columnsKnown turns false.
            for (const Source &src : scope.sources) {
                if (!qualifier.empty() && !equalsIgnoreCase(src.alias, qualifier))
                    continue;
                matched = true;
                if (!src.known) {
                    known = false;
                    break;
                }
                for (const Column &c : src.columns) {
                    if (!expanded.empty())
                        expanded += ", ";
                    // ref is how the SQL names the source, alias is what names are compared with.
                    // An inline view without an alias has an empty ref, so its columns go
                    // unqualified.
                    expanded += (src.ref.empty() ? "" : src.ref + ".") + quoteIdentifier(c.name) + " AS "
                        + quoteIdentifier(c.name);
                    columns.push_back(c);
                }
            }
            if (!matched && !qualifier.empty())
                throw oraError(Ora::InvalidIdentifier, {"\"" + toUpperAscii(qualifier) + "\""});
            if (known && !expanded.empty()) {
                sql += expanded;
            } else {
                columnsKnown = false;
                sql += qualifier.empty() ? "*" : quoteIdentifier(qualifier) + ".*";
            }
            continue;
        }
        // The start is kept because an item without alias or column name is named after its own
        // tokens.
        const size_t start = m_pos;
        m_usage.emplace_back();
        Expr e = expression(scope);
        usages.push_back(ItemUsage{toUpperAscii(e.sql), std::move(m_usage.back())});
        m_usage.pop_back();
        std::string name;
        if (acceptWord("AS")) {
            if (peek().kind != Token::Kind::Identifier && peek().kind != Token::Kind::QuotedIdentifier)
                fail(Ora::FromNotFound);
            // The name comes from, in this order, AS, an alias without AS, the column itself, and
            // the text of the expression.
            name = oracleName(next());
        } else if (peek().kind == Token::Kind::QuotedIdentifier
                   || (peek().kind == Token::Kind::Identifier && !isReservedAfterItem(peek()))) {
            name = oracleName(next());
        } else if (!e.columnName.empty()) {
            name = e.columnName;
        } else {
            const size_t end = m_pos;
            // No alias was read, so the tokens from start to here are the expression. They are
            // joined without spaces: count( * ) is named COUNT(*).
            for (size_t i = start; i < end; ++i) {
                const Token &t = m_tokens[i];
                name += t.kind == Token::Kind::Identifier || t.kind == Token::Kind::Bind ? toUpperAscii(t.text)
                    : t.kind == Token::Kind::QuotedIdentifier ? t.unquoted() : std::string(t.text);
            }
        }
        sql += e.sql + " AS " + quoteIdentifier(name);
        columns.push_back(Column{name, e.type == Type::Date});
    } while (accept(","));
    return sql;
}

// Reads the FROM items from left to right, adding each to scope as it goes, so a join condition
// sees both its sides and all items before them.
std::string Parser::fromClause(Scope &scope)
{
    std::string sql = fromItem(scope);
    for (;;) {
        if (accept(",")) {
            sql += ", " + fromItem(scope);
            continue;
        }
        if (!isJoinWord(peek()))
            return sql;
        std::string join;
        // Collects the words before JOIN, so "left outer join" becomes LEFT OUTER JOIN. A
        // different word, or the end of the text, is an error, which also ends the loop.
        while (!peek().isWord("JOIN")) {
            if (!isJoinWord(peek()) && !peek().isWord("OUTER"))
                fail(Ora::MissingKeyword);
            join += toUpperAscii(next().text) + " ";
        }
        next();
        sql += " " + join + "JOIN " + fromItem(scope);
        if (acceptWord("ON")) {
            sql += " ON " + requireCondition(expression(scope)).sql;
        } else if (acceptWord("USING")) {
            expect("(", Ora::MissingLeftParenthesis);
            sql += " USING (";
            do {
                const Token &c = next();
                if (c.kind != Token::Kind::Identifier && c.kind != Token::Kind::QuotedIdentifier)
                    fail(Ora::InvalidIdentifier, {"\"" + toUpperAscii(c.text) + "\""});
                sql += (sql.back() == '(' ? "" : ", ") + std::string(c.text);
            } while (accept(","));
            expect(")", Ora::MissingRightParenthesis);
            sql += ")";
        }
    }
}

// Looks a name up in lower case, first dual, then WITH entries from the newest back, then the
// catalogue, so a WITH name hides a table of the same name. An empty result means the columns are
// not known.
std::vector<Column> Parser::tableColumns(const std::string &lowerName) const
{
    std::vector<Column> cols;
    if (lowerName == "dual" || lowerName == "sys.dual") {
        cols.push_back(Column{"DUMMY", false});
        return cols;
    }
    for (auto it = m_ctes.rbegin(); it != m_ctes.rend(); ++it)
        if (it->first == lowerName)
            return it->second;
    if (!m_catalogue.columnsOf)
        return cols;
    for (const auto &[name, isDate] : m_catalogue.columnsOf(lowerName))
        cols.push_back(Column{toUpperAscii(name), isDate});
    return cols;
}

// Returns the name as SQL and fills lower for lookups and lastPart for the default alias. The
// pointers into the token list stay valid since the list does not change while parsing.
std::string Parser::tableName(std::string &lower, std::string &lastPart)
{
    std::vector<const Token *> parts;
    do {
        const Token &t = next();
        if (t.kind != Token::Kind::Identifier && t.kind != Token::Kind::QuotedIdentifier)
            fail(Ora::InvalidTableName);
        parts.push_back(&t);
    } while (accept("."));
    lower = lowerDotted(parts);
    lastPart = parts.back()->kind == Token::Kind::QuotedIdentifier ? parts.back()->unquoted()
                                                                    : std::string(parts.back()->text);
    // Session tables live in SQLite's temp schema; a schema written in the query gives way to it,
    // so hr.work becomes temp.work.
    if (m_catalogue.isSessionTable && m_catalogue.isSessionTable(lower))
        return "temp." + std::string(parts.back()->text);
    std::string sql;
    for (const Token *p : parts)
        sql += (sql.empty() ? "" : ".") + std::string(p->text);
    return sql;
}

std::string Parser::fromItem(Scope &scope)
{
    Source src;
    std::string sql;
    if (peek().is("(")) {
        next();
        if (!(peek().isWord("SELECT") || peek().isWord("WITH") || peek().is("(")))
            fail(Ora::InvalidTableName);
        // The inline view gets the parent scope and not this one, so it cannot see the items
        // beside it.
        sql = "(" + query(scope.parent, src.columns, src.known) + ")";
        expect(")", Ora::MissingRightParenthesis);
    } else if (peek().isWord("TABLE") && peek(1).is("(")) {
        next();
        next();
        std::vector<const Token *> parts;
        do {
            const Token &t = next();
            if (t.kind != Token::Kind::Identifier && t.kind != Token::Kind::QuotedIdentifier)
                fail(Ora::InvalidTableName);
            parts.push_back(&t);
        } while (accept("."));
        std::vector<Expr> args;
        expect("(", Ora::MissingLeftParenthesis);
        if (!peek().is(")"))
            do
                args.push_back(expression(scope));
            while (accept(","));
        expect(")", Ora::MissingRightParenthesis);
        // Two parentheses close: the argument list of the function, then TABLE( itself.
        expect(")", Ora::MissingRightParenthesis);
        sql = routineSql(parts, args);
        src.columns = tableColumns(lowerDotted(parts));
        src.known = !src.columns.empty();
        src.alias = parts.back()->kind == Token::Kind::QuotedIdentifier ? parts.back()->unquoted()
                                                                         : std::string(parts.back()->text);
        src.ref = mangledRoutineName(lowerDotted(parts));
    } else {
        std::string lower, last;
        sql = tableName(lower, last);
        src.columns = tableColumns(lower);
        src.known = !src.columns.empty();
        src.alias = last;
        // Without an alias SQLite knows a table by its bare name, so for hr.emp the ref is emp.
        const size_t dot = sql.rfind('.');
        src.ref = dot == std::string::npos ? sql : sql.substr(dot + 1);
    }
    if (peek().isWord("AS"))
        fail(Ora::NotProperlyEnded);  // a table's alias takes no AS
    if (peek().kind == Token::Kind::QuotedIdentifier
        || (peek().kind == Token::Kind::Identifier && !isReservedAfterItem(peek()))) {
        const Token &a = next();
        // alias is unquoted for comparing names, ref keeps the quotes because it goes back into
        // SQL.
        src.alias = a.kind == Token::Kind::QuotedIdentifier ? a.unquoted() : std::string(a.text);
        src.ref = std::string(a.text);
        sql += " AS " + std::string(a.text);
    }
    // The source is added after the item is complete, so arguments of a table function see the
    // items before it but not itself.
    scope.sources.push_back(std::move(src));
    return sql;
}

// SQLite sorts NULL as the lowest value by default, so a NULLS clause is written for every key,
// given or not: "sal" becomes sal NULLS LAST and "sal DESC" becomes sal DESC NULLS FIRST.
std::string Parser::orderBy(const Scope &scope)
{
    next();  // ORDER
    acceptWord("SIBLINGS");
    expectWord("BY", Ora::MissingBy);
    std::string sql = " ORDER BY ";
    do {
        if (sql.back() != ' ')
            sql += ", ";
        sql += expression(scope).sql;
        bool desc = false;
        if (acceptWord("DESC")) {
            desc = true;
            sql += " DESC";
        } else if (acceptWord("ASC")) {
            sql += " ASC";
        }
        if (acceptWord("NULLS")) {
            if (acceptWord("FIRST"))
                sql += " NULLS FIRST";
            else if (acceptWord("LAST"))
                sql += " NULLS LAST";
            else
                fail(Ora::NotProperlyEnded);
        } else {
            // Oracle: NULLs sort as the highest value.
            sql += desc ? " NULLS FIRST" : " NULLS LAST";
        }
    } while (accept(","));
    return sql;
}

} // namespace korax::server::dialect
