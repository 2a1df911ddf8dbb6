#pragma once

#include "korax/db/export.h"
#include "korax/db/param.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace korax::db {

// The parameters of a statement, one per distinct name (case-insensitive).
class KORAX_DB_EXPORT Params
{
public:
    Params();
    ~Params();
    Params(const Params &) = delete;
    Params &operator=(const Params &) = delete;

    int count() const { return int(m_params.size()); }
    Param &at(int index) const { return *m_params.at(size_t(index)); }
    Param *findParam(const QString &name) const;
    // Unknown name: DbError "Parameter 'X' not found".
    Param &paramByName(const QString &name) const;

    // New name list after the statement changed; a name kept keeps its value.
    void rebuild(const QStringList &names);

private:
    std::vector<std::unique_ptr<Param>> m_params;
    QHash<QString, Param *> m_byName;  // case-folded name -> parameter
};

} // namespace korax::db
