/*
 * Turns SQL text into tokens and checks their kinds, their text and the error for an open string.
 * The kind checks go through a helper that writes one letter per token, so a whole statement
 * compares as a short string.
 */
#include "tokenizer.h"

#include "korax/server/error.h"

#include <gtest/gtest.h>

using namespace korax::server::dialect;
using korax::server::Error;

namespace {

// An end token is written as "$", so the expected strings also show that the list closes with one.
std::string kinds(const std::string &sql)
{
    std::string r;
    for (const Token &t : tokenize(sql)) {
        switch (t.kind) {
        case Token::Kind::End: r += "$"; break;
        case Token::Kind::Identifier: r += "i"; break;
        case Token::Kind::QuotedIdentifier: r += "q"; break;
        case Token::Kind::String: r += "s"; break;
        case Token::Kind::Number: r += "n"; break;
        case Token::Kind::Bind: r += "b"; break;
        case Token::Kind::Operator: r += "o"; break;
        }
    }
    return r;
}

} // namespace

TEST(Tokenizer, ReadsEachKindOfToken)
{
    struct Case { const char *sql; const char *kinds; };
    // Comments yield no token, and the lone quote inside one opens no string. The outer-join mark
    // (+) is a single operator: "x(+) = y" gives "iooi", where three separate tokens would give
    // "iooooi".
    const Case cases[] = {
        {"select a.b from t", "iioiii$"},
        {"'it''s' || \"Código \"\"x\"\"\"", "soq$"},
        {"x /* :y 'z */ -- :w\n :v", "ib$"},
        {"1.5 .5 10 1e3 :1 :Name", "nnnnbb$"},
        {"a<=b<>c!=d^=e>=f", "ioioioioioi$"},
        {"x(+) = y", "iooi$"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kinds(c.sql), c.kinds) << c.sql;
}

TEST(Tokenizer, KeepsQuotesAndUndoesDoubling)
{
    const auto tokens = tokenize("'D''ÁVILA' \"Código Inventário\"");
    EXPECT_EQ(tokens[0].text, "'D''ÁVILA'");
    EXPECT_EQ(tokens[0].unquoted(), "D'ÁVILA");
    EXPECT_EQ(tokens[1].unquoted(), "Código Inventário");
}

TEST(Tokenizer, UnterminatedStringIsOra01756)
{
    try {
        tokenize("select 'abc from dual");
        // Reached only if tokenize returns normally.
        FAIL();
    } catch (const Error &e) {
        EXPECT_STREQ(e.what(), "ORA-01756: quoted string not properly terminated");
    }
}
