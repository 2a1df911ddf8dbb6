// Anonymous blocks with a DECLARE section, as Oracle's PL/SQL runs them: how a name in the
// block's SQL resolves, what a variable's type does to the values it is given, and the
// block's control flow. Each case runs its block, then a query that shows what it did; the
// expected values are those of Oracle's PL/SQL Language Reference.
#include "backend.h"

#include <gtest/gtest.h>

using namespace korax::server::dialect::test;

namespace {

struct BlockCase
{
    std::string block;
    TextBinds binds;
    const char *query;  // what the block left, read after it ran
    const char *result;  // the query's one value, or the block's error
};

// The stores the cases start from, again before each case.
const std::vector<std::string> kStores = {
    "insert into korax_mat.almoxarifado values (1, 'A')",
    "insert into korax_mat.almoxarifado values (2, 'B')",
    "insert into korax_mat.almoxarifado values (3, 'C')",
};

void expectBlocks(Backend &b, const std::vector<BlockCase> &cases)
{
    for (const BlockCase &c : cases) {
        b.run({"delete from korax_mat.almoxarifado"});
        b.run(kStores);
        const std::string error = b.errorOf(c.block, c.binds);
        EXPECT_EQ(error.empty() ? outcomeOf(b, c.query) : error, c.result) << c.block;
    }
}

// A block that declares, then stores a value of what it declared as store 9.
std::string store(const char *declaration, const char *value)
{
    return std::string("DECLARE ") + declaration + "; BEGIN INSERT INTO korax_mat.almoxarifado VALUES (9, " + value
         + "); END;";
}

const char *kCount = "select count(*) from korax_mat.almoxarifado";
const char *kStore9 = "select nome from korax_mat.almoxarifado where codigo_almoxarifado = 9";

using Blocks = OnBothBackends;

} // namespace

// "If a SQL statement references a name that belongs to both a column and either a local
// variable or formal parameter, then the column name takes precedence" (Column Name
// Precedence, Example B-2: DELETE ... WHERE last_name = last_name deletes every row).
TEST_P(Blocks, ANameInTheBlocksSqlIsTheColumnBeforeTheVariable)
{
    expectBlocks(b(), {
        {"DECLARE nome VARCHAR2(10) := 'B'; BEGIN DELETE FROM korax_mat.almoxarifado WHERE nome = nome; END;", {},
         kCount, "0"},
        {"DECLARE v_nome VARCHAR2(10) := 'B'; BEGIN DELETE FROM korax_mat.almoxarifado WHERE nome = v_nome; END;", {},
         kCount, "2"},
        // a column of another table is no column of this statement: the variable is read
        {"DECLARE descricao VARCHAR2(10) := 'B'; BEGIN DELETE FROM korax_mat.almoxarifado WHERE nome = descricao; END;",
         {}, kCount, "2"},
        {"DECLARE codigo_almoxarifado NUMBER := 2; BEGIN UPDATE korax_mat.almoxarifado SET nome = 'X'"
         " WHERE codigo_almoxarifado = codigo_almoxarifado; END;",
         {}, "select count(*) from korax_mat.almoxarifado where nome = 'X'", "3"},
        // inside a subquery the column of the inner table wins as well
        {"DECLARE nome VARCHAR2(10) := 'B'; BEGIN DELETE FROM korax_mat.almoxarifado a WHERE EXISTS"
         " (SELECT 1 FROM korax_mat.almoxarifado i WHERE i.codigo_almoxarifado = a.codigo_almoxarifado"
         " AND i.nome = nome); END;",
         {}, kCount, "0"},
        // VALUES sees no column, so its names are the variables (uncertain: Oracle's reference
        // shows the rule on WHERE only; SQL alone refuses a column there with ORA-00984)
        {"DECLARE nome VARCHAR2(10) := 'D'; BEGIN INSERT INTO korax_mat.almoxarifado (codigo_almoxarifado, nome)"
         " VALUES (9, nome); END;",
         {}, kStore9, "D"},
        {"DECLARE nome VARCHAR2(10) := 'B'; n NUMBER; BEGIN SELECT count(*) INTO n FROM korax_mat.almoxarifado"
         " WHERE nome = nome; INSERT INTO korax_mat.almoxarifado VALUES (9, to_char(n)); END;",
         {}, kStore9, "3"},
        // outside SQL a name is a variable or nothing
        {"DECLARE n NUMBER; BEGIN n := nome; END;", {}, kCount,
         "ORA-06550: line 1, column 30: PLS-00201: identifier 'NOME' must be declared"},
    });
}

// Character and number variables hold what their types hold (PL/SQL Data Types: CHAR and
// VARCHAR2 Variables; NUMBER): a CHAR is blank-padded to its size, a value longer than the
// size is VALUE_ERROR, the size counts bytes unless declared in CHAR (NLS_LENGTH_SEMANTICS
// is BYTE by default), a NUMBER(p, s) rounds to s places and refuses more whole digits than
// p - s.
TEST_P(Blocks, VariablesHoldTheirTypesValues)
{
    const char *tooLong = "ORA-06502: PL/SQL: numeric or value error: character string buffer too small";
    const char *tooLarge = "ORA-06502: PL/SQL: numeric or value error: number precision too large";
    expectBlocks(b(), {
        {store("c CHAR(5) := 'ab'", "c || '|'"), {}, kStore9, "ab   |"},
        {store("c CHAR(5) := 'abcdef'", "c"), {}, kStore9, tooLong},
        {store("c CHAR := 'a'", "c || '|'"), {}, kStore9, "a|"},
        {store("v VARCHAR2(3) := 'abcd'", "v"), {}, kStore9, tooLong},
        {store("v VARCHAR2(3) := 'abc'", "v || '|'"), {}, kStore9, "abc|"},
        {store("v VARCHAR2(3) := 'ção'", "v"), {}, kStore9, tooLong},
        {store("v VARCHAR2(3 CHAR) := 'ção'", "v"), {}, kStore9, "ção"},
        {store("v VARCHAR2(5) := 'ção'", "v"), {}, kStore9, "ção"},
        {store("n NUMBER(5,2) := 3.14159", "to_char(n)"), {}, kStore9, "3.14"},
        {store("n NUMBER(5,2) := 999.994", "to_char(n)"), {}, kStore9, "999.99"},
        {store("n NUMBER(5,2) := 999.995", "to_char(n)"), {}, kStore9, tooLarge},
        {store("n NUMBER(3) := 999.4", "to_char(n)"), {}, kStore9, "999"},
        {store("n NUMBER(3) := -999.5", "to_char(n)"), {}, kStore9, tooLarge},
        {store("n NUMBER(4,1) := -999.94", "to_char(n)"), {}, kStore9, "-999.9"},
        {store("n INTEGER := 2.5", "to_char(n)"), {}, kStore9, "3"},
        // PLS_INTEGER holds -2147483648..2147483647 (PLS_INTEGER and BINARY_INTEGER Data Types)
        {store("n PLS_INTEGER := 2147483648", "to_char(n)"), {}, kStore9, "ORA-01426: numeric overflow"},
        {store("n NUMBER := 1/3 * 3", "to_char(round(n, 10))"), {}, kStore9, "1"},
        {store("d DATE := date '2026-12-15' + 1", "to_char(d + 1, 'DD/MM/YYYY')"), {}, kStore9, "17/12/2026"},
        // an assignment in the block is checked as the declaration's value is
        {"DECLARE v VARCHAR2(4); BEGIN v := 'Doca'; v := v || '1'; END;", {}, kStore9, tooLong},
        {"DECLARE n NUMBER(2); BEGIN n := :n; INSERT INTO korax_mat.almoxarifado VALUES (9, to_char(n)); END;",
         {{"n", "99.5"}}, kStore9, tooLarge},
    });
}

// Oracle compares two CHAR values blank-padded, a CHAR with a VARCHAR2 without padding
// (Blank-Padded and Nonpadded Comparison Semantics): a CHAR variable read in SQL is a CHAR.
TEST_P(Blocks, ACharVariableComparesBlankPaddedWithACharColumn)
{
    b().run({"insert into korax_pcp.inventario_contagem values (1, 10, 'M')"});
    auto count = [](const char *declaration) {
        return std::string("DECLARE ") + declaration + "; BEGIN INSERT INTO korax_mat.almoxarifado"
             + " SELECT 9, to_char(count(*)) FROM korax_pcp.inventario_contagem WHERE leitura = l; END;";
    };
    expectBlocks(b(), {
        {count("l CHAR(3) := 'M'"), {}, kStore9, "1"},
        {count("l VARCHAR2(3) := 'M '"), {}, kStore9, "0"},
        {count("l VARCHAR2(3) := 'M'"), {}, kStore9, "1"},
        {count("l korax_pcp.inventario_contagem.leitura%TYPE := 'M'"), {}, kStore9, "1"},
    });
}

// %TYPE takes a column's or a variable's type with its size (%TYPE Attribute); CONSTANT
// needs its value and takes no other (Constant Declarations; PLS-00322, PLS-00363).
TEST_P(Blocks, TypeOfAColumnOrVariableAndConstants)
{
    expectBlocks(b(), {
        {store("p korax_pcp.lote_entrada.peso%TYPE := 14.7256", "to_char(p)"), {}, kStore9, "14.726"},
        {store("p korax_pcp.lote_entrada.peso%TYPE := 1234567890", "to_char(p)"), {}, kStore9,
         "ORA-06502: PL/SQL: numeric or value error: number precision too large"},
        {store("l korax_pcp.inventario_contagem.leitura%TYPE := 'MA'", "l"), {}, kStore9,
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small"},
        {store("l korax_pcp.inventario_contagem.leitura%TYPE := 'M'", "l || '|'"), {}, kStore9, "M|"},
        {store("d korax_pcp.inventario.data%TYPE := date '2026-01-31'", "to_char(add_months(d, 1), 'DD/MM/YYYY')"), {}, kStore9, "28/02/2026"},
        {store("a NUMBER(3); b a%TYPE := 1234", "to_char(b)"), {}, kStore9,
         "ORA-06502: PL/SQL: numeric or value error: number precision too large"},
        {store("a VARCHAR2(2 CHAR) := 'çã'; b a%TYPE := 'ãé'", "a || b"), {}, kStore9, "çããé"},
        // Oracle follows each of these with a second ORA-06550 "PL/SQL: Item ignored"
        {store("p korax_pcp.lote_entrada.pesox%TYPE", "'x'"), {}, kStore9,
         "ORA-06550: line 1, column 34: PLS-00302: component 'PESOX' must be declared"},
        {store("p korax_pcp.lotes.peso%TYPE", "'x'"), {}, kStore9,
         "ORA-06550: line 1, column 11: PLS-00201: identifier 'KORAX_PCP.LOTES' must be declared"},
        {store("b z%TYPE", "'x'"), {}, kStore9, "ORA-06550: line 1, column 11: PLS-00201: identifier 'Z' must be declared"},
        {store("c CONSTANT NUMBER := 5", "to_char(c * 2)"), {}, kStore9, "10"},
        {store("c CONSTANT VARCHAR2(3) DEFAULT 'abc'", "c"), {}, kStore9, "abc"},
        {store("c CONSTANT NUMBER", "'x'"), {}, kStore9,
         "ORA-06550: line 1, column 9: PLS-00322: declaration of a constant 'C' must contain an initialization"
         " assignment"},
        {"DECLARE c CONSTANT NUMBER := 1; BEGIN c := 2; END;", {}, kStore9,
         "ORA-06550: line 1, column 39: PLS-00363: expression 'C' cannot be used as an assignment target"},
        // lines and columns of a block over several lines
        {"DECLARE\n  c CONSTANT NUMBER := 1;\nBEGIN\n  NULL;\n  c := 2;\nEND;", {}, kStore9,
         "ORA-06550: line 5, column 3: PLS-00363: expression 'C' cannot be used as an assignment target"},
    });
}

// IF runs the statements of the first condition that is TRUE, else those of ELSE; a NULL
// condition is not TRUE (IF Statement).
TEST_P(Blocks, IfElsifElse)
{
    const char *block = "DECLARE n NUMBER := :n; r VARCHAR2(10); BEGIN"
                        " IF n > 10 THEN r := 'big'; ELSIF n > 5 THEN r := 'mid'; ELSIF n = 5 THEN NULL;"
                        " ELSE r := 'small'; END IF;"
                        " INSERT INTO korax_mat.almoxarifado VALUES (9, nvl(r, 'none')); END;";
    const char *nested = "DECLARE n NUMBER := :n; r VARCHAR2(10) := 'start'; BEGIN"
                         " IF n > 0 THEN IF n > 1 THEN r := 'two'; END IF; r := r || '+'; END IF;"
                         " INSERT INTO korax_mat.almoxarifado VALUES (9, r); END;";
    expectBlocks(b(), {
        {block, {{"n", "20"}}, kStore9, "big"},
        {block, {{"n", "7"}}, kStore9, "mid"},
        {block, {{"n", "5"}}, kStore9, "none"},
        {block, {{"n", "1"}}, kStore9, "small"},
        {block, {{"n", "<null>"}}, kStore9, "small"},
        {nested, {{"n", "2"}}, kStore9, "two+"},
        {nested, {{"n", "1"}}, kStore9, "start+"},
        {nested, {{"n", "0"}}, kStore9, "start"},
        {"BEGIN IF 1 = 1 THEN NULL; END; END;", {}, kStore9,
         "ORA-06550: line 1, column 30: PLS-00103: Encountered the symbol \";\""},
    });
}

// LOOP runs until an EXIT; EXIT WHEN leaves when its condition is TRUE; WHILE tests before
// each round; FOR evaluates its bounds once, rounded to integers, and runs its read-only
// index from one to the other, downwards with REVERSE, not at all when the range is empty
// (Basic LOOP, EXIT, WHILE LOOP, FOR LOOP Statements).
TEST_P(Blocks, Loops)
{
    auto run = [](const char *declarations, const char *body) {
        return std::string("DECLARE ") + declarations + " BEGIN " + body
             + " INSERT INTO korax_mat.almoxarifado VALUES (9, nvl(to_char(s), 'none')); END;";
    };
    expectBlocks(b(), {
        {run("i NUMBER := 0; s NUMBER := 0;", "LOOP i := i + 1; s := s + i; EXIT WHEN i >= 4; END LOOP;"), {}, kStore9, "10"},
        {run("i NUMBER := 0; s NUMBER := 0;", "LOOP i := i + 1; IF i > 3 THEN EXIT; END IF; s := s + i; END LOOP;"), {}, kStore9, "6"},
        {run("i NUMBER := 0; s NUMBER;", "WHILE i < 5 LOOP i := i + 2; END LOOP; s := i;"), {}, kStore9, "6"},
        // a NULL condition is not TRUE: the loop does not run
        {run("i NUMBER; s NUMBER := 7;", "WHILE i < 5 LOOP s := 0; END LOOP;"), {}, kStore9, "7"},
        {run("s VARCHAR2(20);", "FOR i IN 1..4 LOOP s := s || i; END LOOP;"), {}, kStore9, "1234"},
        {run("s VARCHAR2(20);", "FOR i IN REVERSE 1..3 LOOP s := s || i; END LOOP;"), {}, kStore9, "321"},
        {run("s VARCHAR2(20);", "FOR i IN 3..1 LOOP s := s || i; END LOOP;"), {}, kStore9, "none"},
        {run("s VARCHAR2(20);", "FOR i IN 1.4..2.6 LOOP s := s || i; END LOOP;"), {}, kStore9, "123"},
        {run("s VARCHAR2(20); n NUMBER := 2;", "FOR i IN 1..n LOOP n := 5; s := s || i; END LOOP;"), {}, kStore9, "12"},
        // the index is local to the loop and hides the block's variable of its name
        {run("s VARCHAR2(20); i VARCHAR2(5) := 'x';", "FOR i IN 1..2 LOOP s := s || i; END LOOP; s := s || i;"), {}, kStore9, "12x"},
        {run("s VARCHAR2(20);", "FOR i IN 1..3 LOOP FOR j IN 1..i LOOP s := s || j; END LOOP; s := s || '.'; END LOOP;"), {}, kStore9, "1.12.123."},
        {run("s VARCHAR2(20);", "FOR i IN 1..9 LOOP EXIT WHEN i > 3; s := s || i; END LOOP;"), {}, kStore9, "123"},
        {run("s NUMBER;", "FOR i IN 1..3 LOOP i := 5; END LOOP;"), {}, kStore9,
         "ORA-06550: line 1, column 44: PLS-00363: expression 'I' cannot be used as an assignment target"},
        {run("s NUMBER;", "EXIT;"), {}, kStore9,
         "ORA-06550: line 1, column 25: PLS-00376: illegal EXIT/CONTINUE statement; it must appear inside a loop"},
        // bounds must be numbers (VALUE_ERROR; the exact text for a NULL bound is uncertain)
        {"DECLARE n NUMBER; BEGIN FOR i IN 1..n LOOP NULL; END LOOP; END;", {}, kStore9,
         "ORA-06502: PL/SQL: numeric or value error"},
    });
}

// SELECT ... INTO takes exactly one row: none is NO_DATA_FOUND (ORA-01403), more than one
// TOO_MANY_ROWS (ORA-01422); each value goes into its variable as an assignment would put it
// (SELECT INTO Statement).
TEST_P(Blocks, SelectIntoTakesOneRow)
{
    auto select = [](const char *declarations, const char *statement, const char *value) {
        return std::string("DECLARE ") + declarations + " BEGIN " + statement
             + " INSERT INTO korax_mat.almoxarifado VALUES (9, " + value + "); END;";
    };
    expectBlocks(b(), {
        {select("c NUMBER; n VARCHAR2(10);", "SELECT codigo_almoxarifado, nome INTO c, n FROM korax_mat.almoxarifado"
                " WHERE codigo_almoxarifado = 2;", "c || n"),
         {}, kStore9, "2B"},
        {select("k NUMBER := 3; v VARCHAR2(5);", "SELECT nome INTO v FROM korax_mat.almoxarifado"
                " WHERE codigo_almoxarifado = k;", "v"),
         {}, kStore9, "C"},
        {select("v VARCHAR2(5);", "SELECT nome INTO v FROM korax_mat.almoxarifado WHERE codigo_almoxarifado = 7;", "v"),
         {}, kStore9, "ORA-01403: no data found"},
        {select("v VARCHAR2(5);", "SELECT nome INTO v FROM korax_mat.almoxarifado WHERE codigo_almoxarifado < 3;", "v"),
         {}, kStore9, "ORA-01422: exact fetch returns more than requested number of rows"},
        {select("n NUMBER;", "SELECT count(*) INTO n FROM korax_mat.almoxarifado WHERE codigo_almoxarifado = 7;",
                "to_char(n)"),
         {}, kStore9, "0"},
        {select("v VARCHAR2(2);", "SELECT nome || 'xx' INTO v FROM korax_mat.almoxarifado WHERE codigo_almoxarifado = 1;",
                "v"),
         {}, kStore9, "ORA-06502: PL/SQL: numeric or value error: character string buffer too small"},
        {select("p NUMBER(3,1);", "SELECT 2.46 INTO p FROM dual;", "to_char(p)"), {}, kStore9, "2.5"},
        {select("c CHAR(3);", "SELECT nome INTO c FROM korax_mat.almoxarifado WHERE codigo_almoxarifado = 1;",
                "c || '|'"),
         {}, kStore9, "A  |"},
        {select("d DATE;", "SELECT date '2026-12-15' + 1 INTO d FROM dual;", "to_char(d, 'DD/MM/YYYY')"), {}, kStore9,
         "16/12/2026"},
        {"BEGIN SELECT 1 FROM dual; END;", {}, kStore9,
         "ORA-06550: line 1, column 7: PLS-00428: an INTO clause is expected in this SELECT statement"},
        {"DECLARE c CONSTANT NUMBER := 1; BEGIN SELECT 2 INTO c FROM dual; END;", {}, kStore9,
         "ORA-06550: line 1, column 53: PLS-00403: expression 'C' cannot be used as an INTO-target of a SELECT/FETCH"
         " statement"},
        // Oracle adds "PL/SQL: SQL Statement ignored"; where it places the column is uncertain
        {"DECLARE n NUMBER; BEGIN SELECT 1, 2 INTO n FROM dual; END;", {}, kStore9,
         "ORA-06550: line 1, column 25: PL/SQL: ORA-00913: too many values"},
    });
}

// In PL/SQL a text that is no number fails as VALUE_ERROR (ORA-06502 "character to number
// conversion error"), where SQL gives ORA-01722 (uncertain: taken from Oracle's messages as
// PL/SQL reports them, not from a page of the reference).
TEST_P(Blocks, TextThatIsNoNumberInPlsqlAndInSql)
{
    const char *plsql = "ORA-06502: PL/SQL: numeric or value error: character to number conversion error";
    expectBlocks(b(), {
        {"DECLARE n NUMBER := 'abc'; BEGIN NULL; END;", {}, kStore9, plsql},
        {"DECLARE n NUMBER := 1; BEGIN IF 'x' > n THEN NULL; END IF; END;", {}, kStore9, plsql},
        {"DECLARE a NUMBER := 2; b NUMBER := a * 3; BEGIN INSERT INTO korax_mat.almoxarifado VALUES (9, to_char(b));"
         " END;",
         {}, kStore9, "6"},
        {"BEGIN INSERT INTO korax_mat.almoxarifado VALUES ('x' + 1, 'x'); END;", {}, kStore9,
         "ORA-01722: invalid number"},
    });
}

// A loop's statements write through the index, and an error inside undoes the whole block.
TEST_P(Blocks, LoopStatementsWriteAndFailAsOneBlock)
{
    expectBlocks(b(), {
        {"BEGIN FOR codigo IN 4..8 LOOP INSERT INTO korax_mat.almoxarifado VALUES (codigo, 'Doca ' || codigo);"
         " END LOOP; END;",
         {}, "select sum(codigo_almoxarifado) || '/' || max(nome) from korax_mat.almoxarifado", "36/Doca 8"},
        {"BEGIN FOR codigo IN 5..8 LOOP INSERT INTO korax_mat.almoxarifado VALUES (codigo, 'x' || 1 / (7 - codigo));"
         " END LOOP; END;",
         {}, kCount, "ORA-01476: divisor is equal to zero"},
    });
    EXPECT_EQ(outcomeOf(b(), kCount), "3");
}

KORAX_ON_BOTH_BACKENDS(Blocks);
