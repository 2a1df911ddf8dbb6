#include "schema.h"

#include "korax/server/init.h"

#include "sqlite_util.h"

#include "dialect/ora_errors.h"

namespace korax::server {

const std::vector<std::string> &schemaNames()
{
    static const std::vector<std::string> names{"korax", "korax_pcp", "korax_mat", "korax_ven",
                                                "korax_fis"};
    return names;
}

std::vector<std::string> schemaTables(const std::string &schema)
{
    if (schema == "korax_pcp") {
        return {
            "CREATE TABLE INVENTARIO ("
            " ID_INVENTARIO INTEGER PRIMARY KEY,"
            " DATA DATE NOT NULL,"
            " DATA_INICIO_CONTAGEM DATE,"
            " DATA_FIM_CONTAGEM DATE,"
            " DATA_BASE_ESTOQUE DATE,"
            " SITUACAO INTEGER NOT NULL DEFAULT 0 CHECK (SITUACAO IN (0, 1, 2)),"
            " CODIGO_ALMOXARIFADO INTEGER NOT NULL,"
            " OBSERVACAO VARCHAR2(200))",
            "CREATE TABLE INVENTARIO_PRODUTO ("
            " ID_INVENTARIO_PRODUTO INTEGER PRIMARY KEY,"
            " ID_INVENTARIO INTEGER NOT NULL REFERENCES INVENTARIO (ID_INVENTARIO),"
            " SEQUENCIAL_PRODUTO INTEGER NOT NULL,"
            " UNIQUE (ID_INVENTARIO, SEQUENCIAL_PRODUTO))",
            "CREATE TABLE LOTE_ENTRADA ("
            " ID_LOTE_ENTRADA INTEGER PRIMARY KEY,"
            " SEQUENCIAL_PRODUTO INTEGER NOT NULL,"
            " CODIGO_ALMOXARIFADO INTEGER NOT NULL,"
            " NUMERO_CAIXA INTEGER NOT NULL,"
            " PESO NUMBER(12,3) NOT NULL,"
            " DATA_ETIQUETA DATE NOT NULL,"
            " DATA_MOVIMENTACAO_ENTRADA DATE NOT NULL,"
            " DATA_MOVIMENTACAO_SAIDA DATE)",
            "CREATE TABLE INVENTARIO_CONTAGEM ("
            " ID_INVENTARIO_CONTAGEM INTEGER PRIMARY KEY,"
            " ID_INVENTARIO_PRODUTO INTEGER NOT NULL"
            "   REFERENCES INVENTARIO_PRODUTO (ID_INVENTARIO_PRODUTO),"
            " ID_LOTE_ENTRADA INTEGER NOT NULL REFERENCES LOTE_ENTRADA (ID_LOTE_ENTRADA),"
            " LEITURA CHAR(1) NOT NULL CHECK (LEITURA IN ('M', 'A')),"
            " DATA_LEITURA DATE)",
        };
    }
    if (schema == "korax_ven") {
        return {"CREATE TABLE PRODUTO ("
                " SEQUENCIAL_PRODUTO INTEGER PRIMARY KEY,"
                " CODIGO_PRODUTO INTEGER NOT NULL UNIQUE,"
                " DESCRICAO VARCHAR2(120) NOT NULL,"
                " UNIDADE VARCHAR2(3) NOT NULL DEFAULT 'KG',"
                " ATIVO INTEGER NOT NULL DEFAULT 1 CHECK (ATIVO IN (0, 1)))"};
    }
    if (schema == "korax_mat") {
        return {"CREATE TABLE ALMOXARIFADO ("
                " CODIGO_ALMOXARIFADO INTEGER PRIMARY KEY,"
                " NOME VARCHAR2(60) NOT NULL)"};
    }
    if (schema == "korax_fis") {
        return {"CREATE TABLE EMPRESA ("
                " CODIGO_EMPRESA INTEGER PRIMARY KEY,"
                " RAZAO_SOCIAL VARCHAR2(120) NOT NULL,"
                " CNPJ VARCHAR2(18))",
                // Documents waiting for online accounting posting, each with the finding
                // its posting runs into.
                "CREATE TABLE CONTABILIZACAO_PENDENTE ("
                " ID_CONTABILIZACAO_PENDENTE INTEGER PRIMARY KEY,"
                " CODIGO_EMPRESA INTEGER NOT NULL,"
                " DATA DATE NOT NULL,"
                " CHAVE INTEGER NOT NULL,"
                " ESPECIE VARCHAR2(60) NOT NULL,"
                " DOCUMENTO VARCHAR2(60) NOT NULL,"
                " DESCRICAO_ERRO VARCHAR2(4000) NOT NULL)"};
    }
    return {};
}

std::vector<IndexDefinition> schemaIndexes(const std::string &schema)
{
    if (schema == "korax_pcp") {
        return {
            {"INVENTARIO_DATA", "INVENTARIO", "DATA"},
            {"INVENTARIO_PRODUTO_INVENTARIO", "INVENTARIO_PRODUTO", "ID_INVENTARIO"},
            {"INVENTARIO_CONTAGEM_PRODUTO", "INVENTARIO_CONTAGEM", "ID_INVENTARIO_PRODUTO"},
            {"INVENTARIO_CONTAGEM_LOTE", "INVENTARIO_CONTAGEM", "ID_LOTE_ENTRADA"},
            // stock of a product in a warehouse at a date
            {"LOTE_ENTRADA_ESTOQUE", "LOTE_ENTRADA",
             "SEQUENCIAL_PRODUTO, CODIGO_ALMOXARIFADO, DATA_MOVIMENTACAO_ENTRADA"},
            {"LOTE_ENTRADA_CAIXA", "LOTE_ENTRADA", "NUMERO_CAIXA"},
        };
    }
    return {};
}

std::string createIndexSql(const std::string &schema, const IndexDefinition &index)
{
    return "CREATE INDEX IF NOT EXISTS " + schema + "." + index.name + " ON " + index.table + " ("
           + index.columns + ")";
}

std::string dropIndexSql(const std::string &schema, const IndexDefinition &index)
{
    return "DROP INDEX IF EXISTS " + schema + "." + index.name;
}

int storageVersion()
{
    return kStorageVersion;
}

void requireStorageVersion(const std::optional<std::string> &found, const std::string &where)
{
    if (found == std::to_string(kStorageVersion))
        return;
    throw oraError(Ora::FileVerification,
                   {where, "the server was made by an earlier version of korax-server, which keeps its values"
                           " otherwise; make it again with korax-server init (a new folder or database)"});
}

bool isSessionTable(const std::string &dottedLowerName)
{
    return dottedLowerName == "korax.korax_session"
           || dottedLowerName == "korax_fis.inconsistencia_contabilizacao";
}

const std::vector<SessionTable> &sessionTables()
{
    static const std::vector<SessionTable> tables{
        {"KORAX_SESSION", "NAME VARCHAR2(100), C_VALUE VARCHAR2(4000), N_VALUE NUMBER"},
        {"INCONSISTENCIA_CONTABILIZACAO",
         "CODIGO_EMPRESA INTEGER, DATA DATE, CHAVE INTEGER, ESPECIE VARCHAR2(60),"
         " DOCUMENTO VARCHAR2(60), DESCRICAO_ERRO VARCHAR2(4000)"},
    };
    return tables;
}

void createSessionTables(sqlite3 *db)
{
    std::string sql;
    for (const SessionTable &table : sessionTables())
        sql += "CREATE TEMP TABLE " + table.name + " (" + table.columns + ");";
    exec(db, sql + "CREATE TEMP TABLE DUAL (DUMMY VARCHAR2(1));"
                   "INSERT INTO temp.DUAL VALUES ('X');");
}

} // namespace korax::server
