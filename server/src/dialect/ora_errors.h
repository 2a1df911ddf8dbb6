#pragma once

// The Oracle errors the server raises: one list of codes and their texts. A raise
// names its code; %1, %2 ... in a text take the details in order, and details
// beyond the placeholders follow the text after ": ".

#include "korax/server/error.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace korax::server {

#define KORAX_ORA_ERRORS(X)                                                                              \
    X(UniqueViolated, 1, "unique constraint (%1) violated")                                               \
    X(MaxSessions, 18, "maximum number of sessions exceeded")                                            \
    X(ResourceBusy, 54, "resource busy and acquire with NOWAIT specified or timeout expired")             \
    X(Deadlock, 60, "deadlock detected while waiting for resource")                                       \
    X(InternalError, 600, "internal error code, arguments: [%1]")                                         \
    X(InvalidSqlStatement, 900, "invalid SQL statement")                                                  \
    X(InvalidDatatype, 902, "invalid datatype")                                                           \
    X(InvalidTableName, 903, "invalid table name")                                                        \
    X(InvalidIdentifier, 904, "%1: invalid identifier")                                                   \
    X(MissingKeyword, 905, "missing keyword")                                                             \
    X(MissingLeftParenthesis, 906, "missing left parenthesis")                                            \
    X(MissingRightParenthesis, 907, "missing right parenthesis")                                          \
    X(MissingNullKeyword, 908, "missing NULL keyword")                                                    \
    X(InvalidNumberOfArguments, 909, "invalid number of arguments")                                       \
    X(InvalidCharacter, 911, "invalid character")                                                         \
    X(TooManyValues, 913, "too many values")                                                              \
    X(ColumnAmbiguous, 918, "column ambiguously defined")                                                 \
    X(InvalidRelationalOperator, 920, "invalid relational operator")                                      \
    X(FromNotFound, 923, "FROM keyword not found where expected")                                         \
    X(MissingBy, 924, "missing BY keyword")                                                               \
    X(MissingInto, 925, "missing INTO keyword")                                                           \
    X(MissingValues, 926, "missing VALUES keyword")                                                       \
    X(MissingEqualSign, 927, "missing equal sign")                                                        \
    X(MissingSelect, 928, "missing SELECT keyword")                                                       \
    X(InconsistentDatatypes, 932, "inconsistent datatypes: %1")                                           \
    X(NotProperlyEnded, 933, "SQL command not properly ended")                                            \
    X(GroupFunctionNotAllowed, 934, "group function is not allowed here")                                 \
    X(NestedTooDeeply, 935, "group function is nested too deeply")                                        \
    X(MissingExpression, 936, "missing expression")                                                       \
    X(NotSingleGroup, 937, "not a single-group group function")                                           \
    X(NestedWithoutGroupBy, 978, "nested group function without GROUP BY")                                \
    X(NotEnoughArguments, 938, "not enough arguments for function")                                       \
    X(TooManyArguments, 939, "too many arguments for function")                                           \
    X(TableDoesNotExist, 942, "table or view does not exist")                                             \
    X(NotEnoughValues, 947, "not enough values")                                                          \
    X(MissingSet, 971, "missing SET keyword")                                                             \
    X(DatePlusDate, 975, "date + date not allowed")                                                       \
    X(NotGroupByExpression, 979, "not a GROUP BY expression")                                             \
    X(InvalidPassword, 988, "missing or invalid password(s)")                                             \
    X(FetchOutOfSequence, 1002, "fetch out of sequence")                                                  \
    X(NotInSelectList, 1007, "variable not in select list")                                               \
    X(Cancelled, 1013, "user requested cancel of current operation")                                      \
    X(LogonDenied, 1017, "invalid username/password; logon denied")                                       \
    X(ShutdownInProgress, 1089, "immediate shutdown or close in progress - no operations are permitted") \
    X(InitializationOrShutdown, 1033, "ORACLE initialization or shutdown in progress")                   \
    X(InsufficientPrivileges, 1031, "insufficient privileges")                                            \
    X(IllegalVariable, 1036, "illegal variable name/number")                                              \
    X(IoError, 1114, "IO error writing to %1")                                                            \
    X(CannotOpenFile, 1116, "error in opening database file %1")                                          \
    X(FileVerification, 1122, "database file %1 failed verification check")                               \
    X(CannotInsertNull, 1400, "cannot insert NULL into (%1)")                                             \
    X(InsertedValueTooLarge, 1401, "inserted value too large for column")                                 \
    X(CannotUpdateToNull, 1407, "cannot update (%1) to NULL")                                            \
    X(NoDataFound, 1403, "no data found")                                                                 \
    X(ExactFetchTooMany, 1422, "exact fetch returns more than requested number of rows")                  \
    X(IllegalEscape, 1424, "missing or illegal character following the escape character")                 \
    X(EscapeLength, 1425, "escape character must be character string of length 1")                        \
    X(NumericOverflow, 1426, "numeric overflow")                                                          \
    X(SubqueryManyRows, 1427, "single-row subquery returns more than one row")                            \
    X(ArgumentOutOfRange, 1428, "argument '%1' is out of range")                                          \
    X(PrecisionExceeded, 1438, "value larger than specified precision allowed for this column")           \
    X(OuterJoinOneTable, 1468, "a predicate may reference only one outer-joined table")                   \
    X(DivisorIsZero, 1476, "divisor is equal to zero")                                                    \
    X(InvalidNumberFormat, 1481, "invalid number format model")                                           \
    X(ConcatenationTooLong, 1489, "result of string concatenation is too long")                           \
    X(CreateDatabaseFailed, 1501, "CREATE DATABASE failed")                                               \
    X(OuterJoinInOr, 1719, "outer join operator (+) not allowed in operand of OR or IN")                  \
    X(InvalidNumber, 1722, "invalid number")                                                              \
    X(MissingDoubleQuote, 1740, "missing double quote in identifier")                                     \
    X(ZeroLengthIdentifier, 1741, "illegal zero-length identifier")                                       \
    X(UnterminatedString, 1756, "quoted string not properly terminated")                                  \
    X(OrderByNotPosition, 1785, "ORDER BY item must be the number of a SELECT-list expression")         \
    X(WrongResultColumns, 1789, "query block has incorrect number of result columns")                     \
    X(DifferentDatatypes, 1790, "expression must have same datatype as corresponding expression")       \
    X(NotSelectedExpression, 1791, "not a SELECTed expression")                                         \
    X(InvalidBindName, 1745, "invalid host/bind variable name")                                          \
    X(TooManyColumns, 1792, "maximum number of columns in a table or view is 1000")                       \
    X(FormatCodeNotForInput, 1820, "format code cannot appear in date input format")                       \
    X(DateFormatNotRecognized, 1821, "date format not recognized")                                        \
    X(DatePictureEnds, 1830, "date format picture ends before converting entire input string")            \
    X(DateNotValidForMonth, 1839, "date not valid for month specified")                                   \
    X(InputTooShort, 1840, "input value not long enough for date format")                                 \
    X(YearOutOfRange, 1841, "(full) year must be between -4713 and +9999, and not be 0")                  \
    X(InvalidMonth, 1843, "not a valid month")                                                            \
    X(InvalidDayOfWeek, 1846, "not a valid day of the week")                                              \
    X(InvalidDayOfMonth, 1847, "day of month must be between 1 and last day of month")                    \
    X(InvalidDayOfYear, 1848, "day of year must be between 1 and 365 (366 for leap year)")                \
    X(Hour12OutOfRange, 1849, "hour must be between 1 and 12")                                            \
    X(Hour24OutOfRange, 1850, "hour must be between 0 and 23")                                            \
    X(MinutesOutOfRange, 1851, "minutes must be between 0 and 59")                                        \
    X(SecondsOutOfRange, 1852, "seconds must be between 0 and 59")                                        \
    X(SecondsOfDayOutOfRange, 1853, "seconds in day must be between 0 and 86399")                         \
    X(JulianOutOfRange, 1854, "julian date must be between 1 and 5373484")                                \
    X(MeridianRequired, 1855, "AM/A.M. or PM/P.M. required")                                              \
    X(NonNumericCharacter, 1858, "a non-numeric character was found where a numeric was expected")        \
    X(LiteralDoesNotMatchFormat, 1861, "literal does not match format string")                            \
    X(BadPrecision, 1899, "bad precision specifier")                                                      \
    X(RoleDoesNotExist, 1919, "role '%1' does not exist")                                                 \
    X(NameConflict, 1920, "user name '%1' conflicts with another user or role name")                      \
    X(MissingUserOrPassword, 1935, "missing user or role name or password")                               \
    X(InvalidRolePassword, 1979, "missing or invalid password for role '%1'")                             \
    X(CheckViolated, 2290, "check constraint (%1) violated")                                              \
    X(ParentKeyNotFound, 2291, "integrity constraint violated - parent key not found")                    \
    X(ChildRecordFound, 2292, "integrity constraint violated - child record found")                       \
    X(CannotSerialize, 8177, "can't serialize access for this transaction")                              \
    X(Unimplemented, 3001, "unimplemented feature")                                                       \
    X(OperationActive, 3127, "no new operations allowed until the active operation ends")                 \
    X(OutOfMemory, 4030, "out of process memory")                                                         \
    X(ValueError, 6502, "PL/SQL: numeric or value error")                                                 \
    X(PlSqlCompilation, 6550, "line %1, column %2: %3")                                                   \
    X(BadNlsParameter, 12702, "invalid NLS parameter string used in SQL function")                       \
    X(InvalidNlsEnvironment, 12705, "Cannot access NLS data files or invalid environment specified")     \
    X(CannotResolveServer, 12154, "TNS:could not resolve the connect identifier specified (%1)")          \
    X(ValueTooLarge, 12899, "value too large for column %1 (actual: %2, maximum: %3)")                  \
    X(ReadOnly, 16000, "database or pluggable database open for read-only access")                        \
    X(DemoSizes, 20001, "tamanhos da massa de dados devem ser positivos")                                 \
    X(DemoDataPresent, 20002, "o servidor já contém dados da planta")                                     \
    X(OnlinePostingFailed, 20100, "CTB_ONLINE - Inconsistências na contabilização online %1")             \
    X(RaiseNumberOutOfRange, 21000, "error number argument to raise_application_error of %1 is out of range") \
    X(PartialMultibyteCharacter, 29275, "partial multibyte character")                                      \
    X(RecursiveBranchUnsupported, 32486, "unsupported operation in recursive branch of recursive WITH clause") \
    X(OuterJoinWithAnsiJoin, 25156, "old style outer join (+) cannot be used with ANSI joins")            \
    X(DataValueOutOfRange, 25137, "Data value out of range")                                              \
    X(TrimSetLength, 30001, "trim set should have only one character")                                   \
    X(InvalidExtractField, 30076, "invalid extract field for extract source")                               \
    X(WindowFunctionNotAllowed, 30483, "window functions are not allowed here")                           \
    X(OuterJoinNotAllowed, 30563, "outer join operator (+) is not allowed here")

enum class Ora : int {
#define KORAX_ORA_ENUM(name, code, text) name = code,
    KORAX_ORA_ERRORS(KORAX_ORA_ENUM)
#undef KORAX_ORA_ENUM
};

// The catalogued text of a code, placeholders unfilled.
const char *oraText(Ora code);

// The text of a code with its details: "unique constraint (%1) violated" with
// {"KORAX.X"} -> "unique constraint (KORAX.X) violated".
std::string oraMessage(Ora code, std::initializer_list<std::string_view> details = {});

// The error to throw.
Error oraError(Ora code, std::initializer_list<std::string_view> details = {});
// The same, about the statement's text at a byte offset.
Error oraErrorAt(size_t offset, Ora code, std::initializer_list<std::string_view> details = {});

// "ORA-nnnnn: text" raised elsewhere (inside an SQL function, by a routine) and met
// again as text: the same error, code and text kept; nullopt for any other text.
std::optional<Error> reraised(std::string_view oracleText);

} // namespace korax::server
