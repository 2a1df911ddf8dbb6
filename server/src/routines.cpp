#include "routines.h"

#include "session_impl.h"
#include "sqlite_util.h"

#include "oracle_text.h"

#include <sqlite3.h>

#include <cmath>

namespace korax::server {

namespace {

SessionImpl &sessionOf(sqlite3_context *ctx)
{
    return *static_cast<SessionImpl *>(sqlite3_user_data(ctx));
}

void getEmpresa(sqlite3_context *ctx, int, sqlite3_value **)
{
    const auto &company = sessionOf(ctx).state().company;
    if (company)
        sqlite3_result_int64(ctx, *company);
    else
        sqlite3_result_null(ctx);
}

void mensagemErro(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const std::string raw(p, std::size_t(sqlite3_value_bytes(argv[0])));
    try {
        const std::string message = errorMessageFor(sessionOf(ctx), raw);
        sqlite3_result_text(ctx, message.data(), int(message.size()), SQLITE_TRANSIENT);
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void setNlsParameters(SessionImpl &session, const std::vector<Value> &)
{
    session.state().nlsDateFormat = "DD/MM/YYYY";
    session.state().nlsNumericCharacters = ",.";
    session.state().nlsSort = "WEST_EUROPEAN";
}

void setNlsSort(SessionImpl &session, const std::vector<Value> &args)
{
    const std::string sort = args[0].isNull() ? std::string() : upperAscii(args[0].asText());
    if (sort != "BINARY" && sort != "WEST_EUROPEAN")
        throw oraError(Ora::InvalidNlsEnvironment);
    session.state().nlsSort = sort;
}

void setEmpresa(SessionImpl &session, const std::vector<Value> &args)
{
    if (args[0].isNull())
        session.state().company.reset();
    else
        session.state().company = args[0].asInteger();
}

void gravaInconsistencia(SessionImpl &session, const std::vector<Value> &)
{
    sqlite3 *db = session.db();
    StmtHandle insert = prepare(db, "INSERT INTO temp.INCONSISTENCIA_CONTABILIZACAO"
                                    " (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO)"
                                    " VALUES (?1, ?2, ?3,"
                                    " ora_stored_text(?4, 60, '\"KORAX_FIS\".\"INCONSISTENCIA_CONTABILIZACAO\".\"ESPECIE\"'),"
                                    " ora_stored_text(?5, 60, '\"KORAX_FIS\".\"INCONSISTENCIA_CONTABILIZACAO\".\"DOCUMENTO\"'),"
                                    " ora_stored_text(?6, 4000,"
                                    "  '\"KORAX_FIS\".\"INCONSISTENCIA_CONTABILIZACAO\".\"DESCRICAO_ERRO\"'))");
    for (const Inconsistency &row : session.state().pendingInconsistencies) {
        sqlite3_reset(insert.get());
        sqlite3_bind_int64(insert.get(), 1, row.company);
        sqlite3_bind_double(insert.get(), 2, row.date);
        sqlite3_bind_int64(insert.get(), 3, row.key);
        bindText(insert.get(), 4, row.kind);
        bindText(insert.get(), 5, row.document);
        bindText(insert.get(), 6, row.description);
        step(db, insert.get());
    }
    // Written: a second call records nothing twice.
    session.state().pendingInconsistencies.clear();
}

void zeraInconsistencia(SessionImpl &session, const std::vector<Value> &)
{
    session.state().pendingInconsistencies.clear();
    exec(session.db(), "DELETE FROM temp.INCONSISTENCIA_CONTABILIZACAO");
}

// Online accounting posting of one document. This server keeps no ledger: the
// posting always fails with the given finding, as the plant's posting does when
// an account is missing, so the error road of the module can be exercised end to end.
void contabilizaDocumento(SessionImpl &session, const std::vector<Value> &args)
{
    Inconsistency row;
    row.company = args[0].isNull() ? session.state().company.value_or(0) : args[0].asInteger();
    row.date = std::floor(session.now()); // the document's accounting day
    row.key = args[1].asInteger();
    row.kind = args[2].isNull() ? std::string() : (args[2].type() == Value::Type::Text
                                                        ? args[2].asText()
                                                        : std::to_string(args[2].asInteger()));
    row.document = args[3].type() == Value::Type::Text ? args[3].asText()
                                                        : std::to_string(args[3].asInteger());
    row.description = args[4].type() == Value::Type::Text ? args[4].asText() : std::string();
    session.state().pendingInconsistencies.push_back(row);
    throw oraError(Ora::OnlinePostingFailed, {"do documento " + row.document});
}

// Online posting of every document waiting for it. Each one runs into its recorded finding,
// so the posting fails as a whole and its findings wait for grava_inconsistencia.
void contabilizaPendentes(SessionImpl &session, const std::vector<Value> &)
{
    StmtHandle select = prepare(session.db(),
                                "SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO"
                                " FROM korax_fis.CONTABILIZACAO_PENDENTE ORDER BY ID_CONTABILIZACAO_PENDENTE");
    std::vector<Inconsistency> found;
    while (step(session.db(), select.get())) {
        Inconsistency row;
        row.company = sqlite3_column_int64(select.get(), 0);
        row.date = sqlite3_column_double(select.get(), 1);
        row.key = sqlite3_column_int64(select.get(), 2);
        row.kind = columnText(select.get(), 3);
        row.document = columnText(select.get(), 4);
        row.description = columnText(select.get(), 5);
        found.push_back(std::move(row));
    }
    if (found.empty())
        return;
    auto &pending = session.state().pendingInconsistencies;
    pending.insert(pending.end(), found.begin(), found.end());
    throw oraError(Ora::OnlinePostingFailed, {"de " + std::to_string(found.size()) + " documentos pendentes"});
}

// A value as Oracle writes it in text.
std::string oracleText(const Value &v)
{
    std::string out;
    if (v.type() == Value::Type::Text)
        out = v.asText();
    else if (v.type() == Value::Type::Integer)
        sqlite::appendOracleInteger(v.asInteger(), out);
    else if (!v.isNull())
        sqlite::appendOracleNumber(v.asDouble(), out);
    return out;
}

// RAISE_APPLICATION_ERROR(-20nnn, text) in a block: the block fails with ORA-20nnn and the text.
void raiseApplicationError(SessionImpl &, const std::vector<Value> &arguments)
{
    const Value &code = arguments[0];
    const double n = code.asDouble();
    if (code.isNull() || !(n <= -20000 && n >= -20999))
        throw oraError(Ora::RaiseNumberOutOfRange, {oracleText(code)});
    throw Error(static_cast<int>(-std::trunc(n)), oracleText(arguments[1]));
}

RoutineRegistry buildRegistry()
{
    RoutineRegistry r;
    r.addProcedure("raise_application_error", 2, raiseApplicationError);
    r.addProcedure("korax.set_nls_parameters", 0, setNlsParameters);
    r.addProcedure("korax.set_nls_sort", 1, setNlsSort);
    r.addProcedure("korax.pkg_korax.set_empresa", 1, setEmpresa);
    r.addFunction("korax.pkg_korax.get_empresa");
    r.addFunction("korax.pkg_erro.mensagem_erro");
    r.addProcedure("korax_fis.pkg_inconsistencia_contabil.grava_inconsistencia", 0,
                   gravaInconsistencia);
    r.addProcedure("korax_fis.pkg_inconsistencia_contabil.zera_inconsistencia", 0,
                   zeraInconsistencia);
    r.addProcedure("korax_fis.pkg_inconsistencia_contabil.contabiliza_documento", 5,
                   contabilizaDocumento);
    r.addProcedure("korax_fis.pkg_inconsistencia_contabil.contabiliza_pendentes", 0,
                   contabilizaPendentes);
    r.addFunction("korax_pcp.pkg_inventario.ppl_saldo_anterior");
    return r;
}

std::string lastPart(const std::string &dotted)
{
    const auto dot = dotted.rfind('.');
    return upperAscii(dot == std::string::npos ? dotted : dotted.substr(dot + 1));
}

} // namespace

bool RoutineRegistry::isRoutine(const std::string &dottedLowerName) const
{
    return m_procedures.count(dottedLowerName) || m_functions.count(dottedLowerName);
}

void RoutineRegistry::callProcedure(SessionImpl &session, const std::string &dottedLowerName,
                                    const std::vector<Value> &arguments) const
{
    const auto it = m_procedures.find(dottedLowerName);
    if (it == m_procedures.end()) {
        throw oraError(Ora::PlSqlCompilation,
                       {"1", "7", "PLS-00201: identifier '" + upperAscii(dottedLowerName) + "' must be declared"});
    }
    if (arguments.size() != it->second.arity) {
        throw oraError(Ora::PlSqlCompilation,
                       {"1", "7", "PLS-00306: wrong number or types of arguments in call to '" + lastPart(dottedLowerName) + "'"});
    }
    it->second.procedure(session, arguments);
}

void RoutineRegistry::addProcedure(const std::string &dottedLowerName, std::size_t arity,
                                   Procedure procedure)
{
    m_procedures[dottedLowerName] = Entry{arity, std::move(procedure)};
}

void RoutineRegistry::addFunction(const std::string &dottedLowerName)
{
    m_functions.insert(dottedLowerName);
}

const RoutineRegistry &routineRegistry()
{
    static const RoutineRegistry registry = buildRegistry();
    return registry;
}

void registerRoutines(sqlite3 *db, SessionImpl &session)
{
    const int flags = SQLITE_UTF8;
    sqlite3_create_function_v2(db,
                               dialect::mangledRoutineName("korax.pkg_korax.get_empresa").c_str(),
                               0, flags, &session, getEmpresa, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db,
                               dialect::mangledRoutineName("korax.pkg_erro.mensagem_erro").c_str(),
                               1, flags, &session, mensagemErro, nullptr, nullptr, nullptr);
    registerSaldoAnterior(db, session);
}

} // namespace korax::server
