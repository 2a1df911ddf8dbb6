// The report lookup on generated lists of boxes: the time from Open to the
// first painted rows at two sizes, and marking every row of a 10,000-row list
// against the same number of client-cache edits on a query without a grid.
//
//   bench_lookup_report [--quick] [--data-root DIR] [--runs N]
//
// Prints "NAME: VALUE (goal OP LIMIT)" lines. --quick uses 1,000 and 10,000
// rows instead of 1,000 and 100,000. Generated servers are kept under the data
// root (default: $KORAX_BENCH_DATA, else /tmp/korax-bench-data).

#include "firstpaint.h"
#include "lookupoptions.h"
#include "runtimedir.h"
#include "generatedserver.h"

#include "C_PesquisaGlobal5Report.h"

#include "application.h"
#include "clickbinding.h"
#include "datagrid.h"
#include "guard.h"

#include <korax/db/database.h>
#include <korax/db/field.h>
#include <korax/db/query.h>

#include <QApplication>
#include <QToolButton>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

using bench::kPassword;
using bench::kUser;
using bench::median;
using bench::now;
using bench::PaintProbe;

namespace {

constexpr int kBoxesPerProduct = 100;
constexpr int kMarkedRows = 10000;

using Options = bench::BenchOptions;

// Boxes to choose, with a mark column and, when asked, an active flag (still in stock).
QString boxStatement(int rows, bool activeFlag)
{
    return QStringLiteral("select 0 SEL, ID_LOTE_ENTRADA \"Lote\", NUMERO_CAIXA \"Caixa\", PESO \"Peso\"%2 "
                          "from korax_pcp.lote_entrada where ID_LOTE_ENTRADA <= %1")
        .arg(rows)
        .arg(activeFlag ? QStringLiteral(", DECODE(DATA_MOVIMENTACAO_SAIDA, NULL, 1, 0) ATIVO") : QString());
}

void prepare(TF_PesquisaGlobal5Report &dialog, int rows, bool activeFlag)
{
    TParametrosPesquisa &p = dialog.parametrosPesquisa;
    p.Sql = boxStatement(rows, activeFlag);
    p.utilizaMultiplasSelecao = true;
    p.DefaultField = 1;
}

// Open to the first painted rows.
double timeOpen(TF_PesquisaGlobal5Report &dialog, int rows)
{
    double end = 0;
    PaintProbe probe(dialog.cxGrid1, [&] {
        end = now();
        dialog.B_CancelaClick();
    });
    probe.arm();
    prepare(dialog, rows, true);
    const double start = now();
    dialog.Open();
    if (end == 0)
        throw std::runtime_error("the list was never painted");
    return end - start;
}

// The mark-all button on the shown list; statement receives the statement it marked.
double timeMarkAll(TF_PesquisaGlobal5Report &dialog, int rows, QString &statement, int &marked)
{
    double elapsed = 0;
    PaintProbe probe(dialog.cxGrid1, [&] {
        statement = dialog.Query->sqlText();
        const double start = now();
        korax::ui::runGuarded(dialog.b_SelecionarTodos,
                              [&] { korax::ui::performClick(dialog.b_SelecionarTodos); });
        elapsed = now() - start;
        marked = 0;
        korax::db::Field &sel = dialog.Query->fieldByName(QStringLiteral("SEL"));
        for (dialog.Query->first(); !dialog.Query->eof(); dialog.Query->next())
            marked += sel.asInteger() == 1 ? 1 : 0;
        dialog.B_CancelaClick();
    });
    probe.arm();
    prepare(dialog, rows, false);
    dialog.Open();
    if (elapsed == 0)
        throw std::runtime_error("the list was never painted");
    return elapsed;
}

// The same marks as client-cache edits on a query of the same statement, no grid.
double timeBareEdits(const QString &statement, int &edited)
{
    korax::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSqlText(statement);
    query.open();
    korax::db::Field &sel = query.fieldByName(QStringLiteral("SEL"));
    const double start = now();
    edited = 0;
    for (query.first(); !query.eof(); query.next()) {
        query.edit();
        sel.setValue(1);
        query.post();
        ++edited;
    }
    return now() - start;
}

int run(const Options &options)
{
    const int small = 1000;
    const int large = options.quick ? 10000 : 100000;
    // The same generated plant as the word-search benchmark: a tenth more
    // products than needed, as the boxes per product vary around the mean.
    const int products = large / kBoxesPerProduct * 11 / 10;
    const QString dir = bench::generatedServer(
        options.dataRoot, QStringLiteral("lookup-p%1-b%2").arg(products).arg(kBoxesPerProduct), products,
        kBoxesPerProduct, 1);

    korax::ui::Application application;
    korax::db::Database database;
    database.setDatabaseName(QStringLiteral("Data_Base"));
    database.setParams({QStringLiteral("SERVER NAME=") + dir, QStringLiteral("USER NAME=") + kUser,
                        QStringLiteral("PASSWORD=") + kPassword});
    database.open();

    TF_PesquisaGlobal5Report dialog;
    std::vector<double> openSmall, openLarge, markAll, bare;
    timeOpen(dialog, small); // warm-up: fonts, caches
    int marked = 0;
    int edited = 0;
    for (int i = 0; i < options.runs; ++i) {
        openSmall.push_back(timeOpen(dialog, small));
        openLarge.push_back(timeOpen(dialog, large));
        QString statement;
        markAll.push_back(timeMarkAll(dialog, kMarkedRows, statement, marked));
        bare.push_back(timeBareEdits(statement, edited));
    }
    if (marked != kMarkedRows || edited != kMarkedRows)
        throw std::runtime_error("marked " + std::to_string(marked) + " rows, edited " + std::to_string(edited));
    const char *largeName = options.quick ? "10k" : "100k";
    std::fprintf(stderr,
                 "# open to first paint: 1k %.1f ms, %s %.1f ms; mark all %d rows %.1f ms, bare edits %.1f ms\n",
                 median(openSmall) * 1e3, largeName, median(openLarge) * 1e3, marked, median(markAll) * 1e3,
                 median(bare) * 1e3);
    std::printf("lookup_report_open_first_paint_%s_vs_1k: %.2f (goal <= 1.2)\n", largeName,
                median(openLarge) / median(openSmall));
    std::printf("lookup_report_mark_all_per_row_vs_cache_edits: %.2f (goal <= 2)\n",
                median(markAll) / median(bare));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runLookupBench(argc, argv, "bench_lookup_report", run);
}
