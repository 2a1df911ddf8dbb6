#include "U_KORAX.h"

#include "korax/db/field.h"
#include "korax/db/param.h"
#include "korax/db/query.h"

#include <QStringList>

#include <memory>

namespace {

std::unique_ptr<korax::db::Query> queryOn(const QString &alias, const QString &sql)
{
    auto query = std::make_unique<korax::db::Query>();
    query->setDatabaseName(alias);
    query->setSqlText(sql);
    return query;
}

// Only a-z: accented letters keep their case, as the server's other texts do.
QString upperAsciiLetters(QString text)
{
    for (QChar &c : text) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    }
    return text;
}

} // namespace

QString ParametrosSessao()
{
    const QString marker = QStringLiteral("*BDE*");
    const std::unique_ptr<korax::db::Query> query = queryOn(
        QStringLiteral("data_base"),
        QStringLiteral("select * from korax.korax_session where name like '*BDE*%' order by n_value"));
    query->open();
    QString text;
    for (; !query->eof(); query->next()) {
        QString name = query->fieldByName(QStringLiteral("name")).asString();
        name.remove(marker, Qt::CaseSensitive);
        text += name + QLatin1Char('=') + query->fieldByName(QStringLiteral("c_value")).asString()
                + QStringLiteral("\r\n");
    }
    query->setSqlText(QStringLiteral("delete korax.korax_session where name like '*BDE*%'"));
    query->execSQL();
    return text;
}

int EmpresaAtual()
{
    const std::unique_ptr<korax::db::Query> query = queryOn(
        QStringLiteral("Data_Base"),
        QStringLiteral("select KORAX.PKG_KORAX.Get_Empresa EMPRESA from dual"));
    query->open();
    return int(query->fieldByName(QStringLiteral("EMPRESA")).asInteger());
}

QString NomeEmpresa(double empresa)
{
    if (empresa <= 0)
        return QStringLiteral("<Todas>");
    const std::unique_ptr<korax::db::Query> query = queryOn(
        QStringLiteral("Data_Base"),
        QStringLiteral("select RAZAO_SOCIAL NOME from KORAX_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    query->paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
    query->open();
    if (query->isEmpty())
        return QString();
    return upperAsciiLetters(query->fieldByName(QStringLiteral("NOME")).asString());
}

double DataHoraServidor()
{
    const std::unique_ptr<korax::db::Query> query = queryOn(
        QStringLiteral("Data_Base"), QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    query->open();
    return query->fieldByName(QStringLiteral("Data")).asDateTime();
}
