// The lookups' search-statement builder: whatever the user types, the statement
// reads as the same query with one literal more, and that literal holds what was
// typed (trimmed, case-converted, with the operator's wildcards).
#include "searchstatement.h"
#include "tokenizer.h"

#include "korax/server/error.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

using namespace korax::lookup;
using korax::server::dialect::Token;
using korax::server::dialect::tokenize;

namespace {

const char *const kOperators[] = {"=", "<>", "<", ">", "<=", ">=", "Contendo", "Iniciado", "Finalizado"};

[[noreturn]] void fail(const char *what, const std::string &statement)
{
    std::fprintf(stderr, "search statement: %s\n%s\n", what, statement.c_str());
    std::abort();
}

// The literal a search must carry, worked out apart from the builder.
QString expectedPattern(const QString &op, QString typed, CaseMode mode)
{
    qsizetype begin = 0, end = typed.size();
    while (begin < end && typed.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && typed.at(end - 1).unicode() <= 32)
        --end;
    typed = typed.mid(begin, end - begin);
    for (QChar &c : typed) {
        if (mode == CaseMode::Upper && c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
        if (mode == CaseMode::Lower && c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    if (op == QLatin1String("Contendo"))
        return QLatin1Char('%') + typed + QLatin1Char('%');
    if (op == QLatin1String("Iniciado"))
        return typed + QLatin1Char('%');
    if (op == QLatin1String("Finalizado"))
        return QLatin1Char('%') + typed;
    return typed;
}

std::string statementFor(const QString &column, const QString &op, const QString &typed, CaseMode mode)
{
    QStringList lines = wrappedStatement(QStringLiteral("select codigo_produto, descricao from korax_ven.produto"),
                                         QStringLiteral("DESCRICAO"));
    replaceCondition(lines, searchCondition(column, op, typed, mode));
    return lines.join(QLatin1Char('\n')).toStdString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2 || size > 4096)
        return -1;
    const CaseMode mode = CaseMode(data[0] % 3);
    const QString op = QString::fromLatin1(kOperators[data[1] % (sizeof kOperators / sizeof kOperators[0])]);
    const std::string rest(reinterpret_cast<const char *>(data) + 2, size - 2);
    const std::size_t split = rest.find('\x01');
    QString column = split == std::string::npos ? QStringLiteral("DESCRICAO") : QString::fromUtf8(rest.substr(0, split));
    column.remove(QChar(0));  // a column name from the list never holds one
    const QString typed = QString::fromUtf8(split == std::string::npos ? rest : rest.substr(split + 1));

    std::string statement;
    try {
        statement = statementFor(column, op, typed, mode);
    } catch (const SearchTextError &) {
        if (!expectedPattern(QStringLiteral("="), typed, CaseMode::Exact).contains(QChar(0)))
            fail("refused a value without a NUL character", typed.toStdString());
        return 0;
    }
    const std::string reference = statementFor(column, op, QStringLiteral("x"), mode);
    std::vector<Token> tokens, referenceTokens;
    try {
        referenceTokens = tokenize(reference);
    } catch (const korax::server::Error &) {
        return 0;  // a column name that is no identifier: nothing to compare with
    }
    try {
        tokens = tokenize(statement);
    } catch (const korax::server::Error &e) {
        fail(e.what(), statement);
    }
    if (tokens.size() != referenceTokens.size())
        fail("the typed value changed the statement's shape", statement);
    int literals = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != referenceTokens[i].kind)
            fail("the typed value changed the statement's shape", statement);
        if (tokens[i].text == referenceTokens[i].text)
            continue;
        if (tokens[i].kind != Token::Kind::String)
            fail("the typed value changed more than its literal", statement);
        ++literals;
        const std::string expected = expectedPattern(op, typed, mode).toStdString();
        // A pattern of nothing is written '' (NULL): the reference reads 'x'.
        if (tokens[i].unquoted() != expected)
            fail("the literal does not hold what was typed", statement);
    }
    if (literals > 1)
        fail("more than one literal changed", statement);
    return 0;
}
