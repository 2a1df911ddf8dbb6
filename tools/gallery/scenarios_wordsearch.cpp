/*
 * Opens the module's word-search lookup on a statement and prints the chosen value. The arguments
 * are checked before the global window is, so a mistyped option is reported first.
 */
#include "scenarios.h"

#include "C_PesquisaGlobal5.h"
#include "sqlresource.h"

#include <QVariant>

#include <stdexcept>

namespace {

int lookupWord(ScenarioContext &context)
{
    ScenarioArguments &arguments = context.arguments;
    // The resource's lines are joined into one statement. This happens even when --statement
    // replaces it, because the fallback is evaluated before the call.
    const QString statement = arguments.value(QStringLiteral("--statement"),
                                               reportSqlLines(QStringLiteral("PesquisaInventario.sql")).join('\n'));
    const int result = arguments.integer(QStringLiteral("--result"), 2);
    const bool listOnly = arguments.flag(QStringLiteral("--list-only"));
    arguments.checkAllUsed();
    if (!F_PesquisaGlobal5)
        throw std::runtime_error("The word-search lookup (F_PesquisaGlobal5) has not been created");
    // A null or invalid result is printed as "(null)", and the exit code is still 0.
    const QVariant chosen =
        F_PesquisaGlobal5->Open(statement, result, 1, 1, listOnly ? pgSingle : pgWordSearch, QString());
    context.out << shownValue(chosen) << '\n';
    return 0;
}

} // namespace

ScenarioList wordSearchScenarios()
{
    return {{QStringLiteral("lookup-word"), QStringLiteral("[--statement SQL] [--result N] [--list-only]"),
             QStringLiteral("the word-search lookup (by default the inventories, as the report window's F3 "
                            "opens it); prints the chosen value or (null)"),
             lookupWord}};
}
