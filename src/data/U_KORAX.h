#pragma once

#include <QString>

// Small fixed queries on "Data_Base". Each runs on its own query object, destroyed before
// it returns, also when the server fails; server errors reach the caller as DbError.

// The host's connection parameters, "NAME=value" lines each ended by CR LF, in the order of
// the session rows; the rows read are deleted on the server. Empty when there are none.
QString ParametrosSessao();
// The session's current company; 0 when the server has none.
int EmpresaAtual();
// The company's name in upper case (a-z only), "" without such a company, "<Todas>" for
// codes of 0 or less (no query then).
QString NomeEmpresa(double empresa);
// The server's clock as a day count.
double DataHoraServidor();
