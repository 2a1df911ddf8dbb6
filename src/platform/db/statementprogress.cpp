#include "korax/db/statementprogress.h"

namespace korax::db {

namespace {

StatementProgressHandler &handlerSlot()
{
    static StatementProgressHandler handler;
    return handler;
}

} // namespace

void setStatementProgressHandler(StatementProgressHandler handler)
{
    handlerSlot() = std::move(handler);
}

const StatementProgressHandler &statementProgressHandler()
{
    return handlerSlot();
}

} // namespace korax::db
