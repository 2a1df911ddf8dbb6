// PostgreSQL's errors as the server reports them: Oracle's code and text for each SQLSTATE
// a statement can meet, none of PostgreSQL's words (Oracle's error messages reference).
#include "pg_errors.h"

#include <gtest/gtest.h>

using korax::server::pg::ErrorFields;
using korax::server::pg::oraErrorOf;

namespace {

ErrorFields fields(const char *sqlState, const char *message, const char *detail = "")
{
    ErrorFields f;
    f.sqlState = sqlState;
    f.message = message;
    f.detail = detail;
    return f;
}

} // namespace

TEST(PgErrors, EachSqlStateReadsAsOracle)
{
    struct Case { const char *sqlState; const char *message; const char *oracle; };
    const Case cases[] = {
        {"42803", "aggregate function calls cannot be nested", "ORA-00935: group function is nested too deeply"},
        {"42803", "aggregate functions are not allowed in WHERE", "ORA-00934: group function is not allowed here"},
        {"42803", "window functions are not allowed in WHERE", "ORA-30483: window functions are not allowed here"},
        {"42803", "column \"p.descricao\" must appear in the GROUP BY clause or be used in an aggregate function",
         "ORA-00979: not a GROUP BY expression"},
        {"42702", "column reference \"dummy\" is ambiguous", "ORA-00918: column ambiguously defined"},
        {"42601", "each UNION query must have the same number of columns",
         "ORA-01789: query block has incorrect number of result columns"},
        {"42601", "INSERT has more expressions than target columns", "ORA-00913: too many values"},
        {"42601", "INSERT has more target columns than expressions", "ORA-00947: not enough values"},
        {"42601", "subquery has too many columns", "ORA-00913: too many values"},
        {"42601", "subquery has too few columns", "ORA-00947: not enough values"},
        {"42601", "subquery must return only one column", "ORA-00913: too many values"},
        {"42P10", "ORDER BY position 2 is not in select list",
         "ORA-01785: ORDER BY item must be the number of a SELECT-list expression"},
        {"42P10", "for SELECT DISTINCT, ORDER BY expressions must appear in select list",
         "ORA-01791: not a SELECTed expression"},
        {"42883", "function nao_existe(integer) does not exist", "ORA-00904: \"NAO_EXISTE\": invalid identifier"},
        {"42883", "function korax.\"Nao_Existe\"(numeric) does not exist",
         "ORA-00904: \"KORAX\".\"Nao_Existe\": invalid identifier"},
        // the server's own functions given values they do not take: a matter of types
        {"42883", "function korax_ora.add_months(text, timestamp without time zone) does not exist",
         "ORA-00932: inconsistent datatypes: expected CHAR got DATE"},
        {"42883", "operator does not exist: timestamp without time zone * numeric",
         "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
        {"42804", "column \"peso\" is of type numeric but expression is of type text",
         "ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"},
        {"42804", "argument of WHERE must be type boolean, not type integer",
         "ORA-00932: inconsistent datatypes: expected BOOLEAN got NUMBER"},
        {"42846", "cannot cast type date to numeric", "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
        {"42P18", "could not determine data type of parameter $1", "ORA-00932: inconsistent datatypes: expected - got -"},
        {"42703", "column \"nao_existe\" does not exist", "ORA-00904: \"NAO_EXISTE\": invalid identifier"},
        {"42703", "column d.x does not exist", "ORA-00904: \"D\".\"X\": invalid identifier"},
        {"42703", "column \"nao\" of relation \"almoxarifado\" does not exist", "ORA-00904: \"NAO\": invalid identifier"},
        {"42P19", "aggregate functions are not allowed in a recursive query's recursive term",
         "ORA-32486: unsupported operation in recursive branch of recursive WITH clause"},
        {"22019", "invalid escape character", "ORA-01425: escape character must be character string of length 1"},
        {"22025", "invalid escape string", "ORA-01425: escape character must be character string of length 1"},
        {"22025", "LIKE pattern must not end with escape character",
         "ORA-01424: missing or illegal character following the escape character"},
        {"2201E", "cannot take logarithm of zero", "ORA-01428: argument '0' is out of range"},
        {"22001", "value too long for type character varying(60)", "ORA-01401: inserted value too large for column"},
        {"22003", "numeric field overflow", "ORA-01438: value larger than specified precision allowed for this column"},
        {"22003", "value overflows numeric format", "ORA-01426: numeric overflow"},
        {"22P02", "invalid input syntax for type numeric: \"x\"", "ORA-01722: invalid number"},
        {"23001", "update or delete on table violates RESTRICT setting",
         "ORA-02292: integrity constraint violated - child record found"},
        {"40001", "could not serialize access due to concurrent update",
         "ORA-08177: can't serialize access for this transaction"},
        {"P0002", "query returned no rows", "ORA-01403: no data found"},
        {"P0003", "query returned more than one row", "ORA-01422: exact fetch returns more than requested number of rows"},
        {"54000", "target lists can have at most 1664 entries",
         "ORA-01792: maximum number of columns in a table or view is 1000"},
        {"0A000", "FOR UPDATE is not allowed with aggregate functions", "ORA-03001: unimplemented feature"},
        {"53200", "out of memory", "ORA-04030: out of process memory"},
        {"53300", "sorry, too many clients already", "ORA-00018: maximum number of sessions exceeded"},
        {"57P01", "terminating connection due to administrator command",
         "ORA-01089: immediate shutdown or close in progress - no operations are permitted"},
        {"08006", "server closed the connection unexpectedly",
         "ORA-12154: TNS:could not resolve the connect identifier specified (connection to the server lost)"},
        // the server's own routines raise Oracle's texts: kept as they are
        {"P0001", "ORA-20100: CTB_ONLINE - falha", "ORA-20100: CTB_ONLINE - falha"},
        // a rule about the statement nothing above knows: refused in Oracle's words
        {"42P22", "could not determine which collation to use for string comparison", "ORA-00900: invalid SQL statement"},
        // the server's own fault, PostgreSQL's text only in its log
        {"XX000", "cache lookup failed for type 0", "ORA-00600: internal error code, arguments: [pg], [XX000]"},
        {"42601", "syntax error at or near \"AS\"", "ORA-00600: internal error code, arguments: [pg], [42601]"},
        {"25P02", "current transaction is aborted, commands ignored until end of transaction block",
         "ORA-00600: internal error code, arguments: [pg], [25P02]"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(oraErrorOf(fields(c.sqlState, c.message)).what(), c.oracle) << c.sqlState << " " << c.message;
}

// However PostgreSQL words an error, no word of it reaches the message: every text but the
// catalogue's and the names Oracle's messages carry is left out.
TEST(PgErrors, NoPostgresWordReachesTheMessage)
{
    const char *const states[] = {"42000", "42P22", "22000", "22026", "2200G", "XX000", "58000", "55000",
                                  "0A000", "54001", "53200", "08006", "42601", "42P10", "42803", "25P02"};
    const std::string words = "nobody knows this wording";
    for (const char *state : states) {
        const std::string message = oraErrorOf(fields(state, words.c_str(), words.c_str())).what();
        EXPECT_EQ(message.find("nobody"), std::string::npos) << state << ": " << message;
        EXPECT_EQ(message.rfind("ORA-", 0), 0u) << state << ": " << message;
    }
}
