#pragma once

#include "korax/server/value.h"

#include "dialect/translator.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

struct sqlite3;

namespace korax::server {

class SessionImpl;

// The server's packages: procedures called from blocks, and functions and the
// table function registered on each connection under their mangled names.
class RoutineRegistry
{
public:
    using Procedure = std::function<void(SessionImpl &, const std::vector<Value> &)>;

    bool isRoutine(const std::string &dottedLowerName) const;
    // Unknown name: ORA-06550 / PLS-00201.
    void callProcedure(SessionImpl &session, const std::string &dottedLowerName,
                       const std::vector<Value> &arguments) const;

    void addProcedure(const std::string &dottedLowerName, std::size_t arity, Procedure procedure);
    void addFunction(const std::string &dottedLowerName);

private:
    struct Entry
    {
        std::size_t arity;
        Procedure procedure;
    };
    std::map<std::string, Entry> m_procedures;
    std::set<std::string> m_functions;
};

const RoutineRegistry &routineRegistry();
void registerRoutines(sqlite3 *db, SessionImpl &session);

// Table function KORAX_PCP.PKG_INVENTARIO.PPL_SALDO_ANTERIOR.
void registerSaldoAnterior(sqlite3 *db, SessionImpl &session);
// Result columns of a table function; empty for other routines.
dialect::Catalogue::Columns tableFunctionColumns(const std::string &dottedLowerName);

// korax.pkg_erro.mensagem_erro: the message to show for a raw error text.
std::string errorMessageFor(SessionImpl &session, const std::string &rawText);

} // namespace korax::server
