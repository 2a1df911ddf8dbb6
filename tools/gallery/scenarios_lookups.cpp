/*
 * Opens one of the module's two shared lookup windows on a statement and prints what was chosen in
 * it. Both scenarios read and check their arguments first, require the global window to exist, set
 * its parameters and only then call Open. The results differ in form: the global lookup returns
 * one value and keeps the row's fields for reading afterwards, while the report lookup returns a
 * list.
 */
#include "scenarios.h"

#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal5Report.h"

#include <korax/db/param.h>
#include <korax/db/query.h>

#include <stdexcept>

namespace {

// The demo plant's products, narrowed by the typed word.
const QString kProductsByWord = QStringLiteral(
    "select CODIGO_PRODUTO \"Código\", DESCRICAO \"Descrição\", UNIDADE \"Unidade\" "
    "from korax_ven.produto where upper(DESCRICAO) like :WordSearch order by CODIGO_PRODUTO");

// With multi the statement begins "select 0 SEL, CODIGO_PRODUTO", otherwise "select
// CODIGO_PRODUTO". lookupReport sets utilizaMultiplasSelecao from the same flag, so the extra
// column and the selection mode go together.
QString productsToChoose(bool multi)
{
    return QStringLiteral("select %1CODIGO_PRODUTO \"Código\", DESCRICAO \"Descrição\", UNIDADE \"Unidade\", "
                          "ATIVO from korax_ven.produto order by CODIGO_PRODUTO")
        .arg(multi ? QStringLiteral("0 SEL, ") : QString());
}

int lookupGlobal(ScenarioContext &context)
{
    ScenarioArguments &arguments = context.arguments;
    const QString statement = arguments.value(QStringLiteral("--statement"), kProductsByWord);
    const int result = arguments.integer(QStringLiteral("--result"), 1);
    const bool wordSearch = arguments.flag(QStringLiteral("--word-search"));
    arguments.checkAllUsed();
    if (!F_PesquisaGlobal)
        throw std::runtime_error("The global lookup (F_PesquisaGlobal) has not been created");
    // The query belongs to a shared window and may still be open from an earlier use, so it is
    // closed before its text changes.
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSqlText(statement);
    // Without the search panel a caller binds its own value: every row.
    if (!wordSearch) {
        // A statement given with --statement may lack :WordSearch; findParam then gives null and
        // nothing is bound.
        if (korax::db::Param *word = F_PesquisaGlobal->Query->params().findParam(QStringLiteral("WordSearch")))
            word->setAsString(QStringLiteral("%"));
    }
    F_PesquisaGlobal->ResultField = result;
    F_PesquisaGlobal->WordSearch = wordSearch;
    const QVariant chosen = F_PesquisaGlobal->Open();
    context.out << shownValue(chosen) << '\n';
    // Results are numbered from 1, so the loop includes ResultCount() itself. A count of 0 leaves
    // just the line printed above.
    for (int i = 1; i <= F_PesquisaGlobal->ResultCount(); ++i)
        context.out << shownValue(F_PesquisaGlobal->GetResults(i)) << '\n';
    return 0;
}

int lookupReport(ScenarioContext &context)
{
    ScenarioArguments &arguments = context.arguments;
    // Read before --statement, because the default statement depends on it.
    const bool multi = arguments.flag(QStringLiteral("--multi"));
    const QString statement = arguments.value(QStringLiteral("--statement"), productsToChoose(multi));
    const int result = arguments.integer(QStringLiteral("--result"), 1);
    const QString activeColumn = arguments.value(QStringLiteral("--active-column"));
    arguments.checkAllUsed();
    if (!F_PesquisaGlobal5Report)
        throw std::runtime_error("The report lookup (F_PesquisaGlobal5Report) has not been created");
    // A reference, so the assignments below change the window's own parameters, and they must come
    // before Open.
    TParametrosPesquisa &p = F_PesquisaGlobal5Report->parametrosPesquisa;
    p.Sql = statement;
    p.ResultField = result;
    p.utilizaMultiplasSelecao = multi;
    // "ativo" becomes "ATIVO", as the default statement spells the column. Without the option the
    // name stays empty.
    p.nomeCampoAtivo = activeColumn.toUpper();
    const std::unique_ptr<QStringList> chosen = F_PesquisaGlobal5Report->Open();
    // A null pointer means that nothing was chosen and prints "(none)"; an empty list would print
    // no line at all.
    if (!chosen) {
        context.out << "(none)\n";
        return 0;
    }
    for (const QString &value : *chosen)
        context.out << value << '\n';
    return 0;
}

} // namespace

ScenarioList lookupScenarios()
{
    return {{QStringLiteral("lookup-global"), QStringLiteral("[--statement SQL] [--result N] [--word-search]"),
             QStringLiteral("the global lookup (by default the products, narrowed by a typed word with "
                            "--word-search); prints the chosen value or (null), then the row's fields"),
             lookupGlobal},
            {QStringLiteral("lookup-report"),
             QStringLiteral("[--statement SQL] [--result N] [--multi] [--active-column NAME]"),
             QStringLiteral("the report lookup (by default the products with their ATIVO flag; --multi "
                            "marks several); prints each chosen value, or (none)"),
             lookupReport}};
}
