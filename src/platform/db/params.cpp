#include "korax/db/params.h"

#include "korax/db/dberror.h"

namespace korax::db {

Params::Params() = default;
Params::~Params() = default;

Param *Params::findParam(const QString &name) const
{
    for (const auto &param : m_params) {
        if (param->name().compare(name, Qt::CaseInsensitive) == 0)
            return param.get();
    }
    return nullptr;
}

Param &Params::paramByName(const QString &name) const
{
    if (Param *param = findParam(name))
        return *param;
    throw DbError(QStringLiteral("Parameter '%1' not found").arg(name));
}

void Params::rebuild(const QStringList &names)
{
    std::vector<std::unique_ptr<Param>> rebuilt;
    for (const QString &name : names) {
        std::unique_ptr<Param> param;
        for (auto &old : m_params) {
            if (old && old->name().compare(name, Qt::CaseInsensitive) == 0) {
                param = std::move(old);
                break;
            }
        }
        if (!param)
            param = std::make_unique<Param>(name);
        rebuilt.push_back(std::move(param));
    }
    m_params = std::move(rebuilt);
}

} // namespace korax::db
