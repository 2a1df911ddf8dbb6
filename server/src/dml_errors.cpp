#include "dml_errors.h"

#include "dialect/ora_errors.h"

namespace korax::server {

namespace {

bool startsWithWord(std::string_view sql, std::string_view word)
{
    const size_t start = sql.find_first_not_of(" \t\r\n(");
    if (start == std::string_view::npos || sql.size() - start < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if ((sql[start + i] & ~0x20) != word[i])
            return false;
    return true;
}

} // namespace

Error dmlError(const Error &error, std::string_view engineSql)
{
    if (error.code() == int(Ora::CannotInsertNull) && startsWithWord(engineSql, "UPDATE")) {
        // The column as the insert's text names it: ("SCHEMA"."TABLE"."COLUMN").
        const std::string text = error.what();
        const size_t open = text.find('(');
        const size_t close = text.rfind(')');
        if (open != std::string::npos && close != std::string::npos && close > open)
            return oraError(Ora::CannotUpdateToNull, {text.substr(open + 1, close - open - 1)});
    }
    if (error.code() == int(Ora::ParentKeyNotFound) && startsWithWord(engineSql, "DELETE"))
        return oraError(Ora::ChildRecordFound);
    return error;
}

} // namespace korax::server
