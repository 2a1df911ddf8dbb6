#pragma once

#include "korax/db/driver.h"

#include <korax/server/statement.h>

#include <memory>

namespace korax::db {

class OracleStatement : public DriverStatement
{
public:
    explicit OracleStatement(std::unique_ptr<server::Statement> statement);

    QStringList parameterNames() const override;
    void bind(const QString &name, const QVariant &value, FieldType type) override;
    bool isQuery() const override;
    void execute() override;
    std::vector<DriverColumn> columns() const override;
    bool next() override;
    QVariant value(int column, FieldType *valueType) const override;
    long long rowsAffected() const override;

private:
    std::unique_ptr<server::Statement> m_statement;
};

} // namespace korax::db
