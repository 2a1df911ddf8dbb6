#pragma once

#include <string>

namespace korax::test {

// One of the module's own statements, as the report window reads it from its resources
// ("Q_Relatorio.sql", "Q_Caixas.sql", "Q_Inventario.sql", "PesquisaInventario.sql"):
// lines joined by line breaks, or by blanks for the one-line inventory list.
std::string moduleStatement(const std::string &fileName);

} // namespace korax::test
