#include "korax/db/params.h"

#include "korax/db/dberror.h"

#include <unordered_map>

namespace korax::db {

Params::Params() = default;
Params::~Params() = default;

Param *Params::findParam(const QString &name) const
{
    return m_byName.value(name.toCaseFolded(), nullptr);
}

Param &Params::paramByName(const QString &name) const
{
    if (Param *param = findParam(name))
        return *param;
    throw DbError(QStringLiteral("Parameter '%1' not found").arg(name));
}

void Params::rebuild(const QStringList &names)
{
    std::unordered_map<QString, std::unique_ptr<Param>> old;
    for (auto &param : m_params)
        old.emplace(param->name().toCaseFolded(), std::move(param));
    std::vector<std::unique_ptr<Param>> rebuilt;
    QHash<QString, Param *> byName;
    for (const QString &name : names) {
        const QString key = name.toCaseFolded();
        if (byName.contains(key))
            continue;
        std::unique_ptr<Param> param;
        if (const auto it = old.find(key); it != old.end())
            param = std::move(it->second);
        if (!param)
            param = std::make_unique<Param>(name);
        byName.insert(key, param.get());
        rebuilt.push_back(std::move(param));
    }
    m_params = std::move(rebuilt);
    m_byName = std::move(byName);
}

} // namespace korax::db
