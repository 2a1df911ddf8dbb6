#include "statements.h"

#include "sqlresource.h"

namespace korax::test {

std::string moduleStatement(const std::string &fileName)
{
    return reportSqlLines(QString::fromStdString(fileName)).join(QLatin1Char('\n')).toStdString();
}

} // namespace korax::test
