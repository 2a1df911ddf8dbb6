// The word-search lookup on generated lists of boxes: the time from Open to the
// first painted rows at two sizes, and a search on 10,000 rows and on the large list:
// its time beyond the same filtered statement run bare on the server (the ratio of the
// two is printed for information).
//
//   bench_lookup [--quick] [--data-root DIR] [--runs N]
//
// Prints "NAME: VALUE (goal GOAL)" lines. --quick uses 1,000 and 10,000 rows
// instead of 1,000 and 100,000. Generated servers are kept under the data root
// (default: $KORAX_BENCH_CACHE, else /tmp/korax-bench-data).

#include "runtimedir.h"
#include "firstpaint.h"
#include "lookupoptions.h"
#include "generatedserver.h"

#include "C_PesquisaGlobal5.h"

#include "application.h"
#include "clickbinding.h"
#include "datagrid.h"
#include "guard.h"

#include <korax/db/database.h>
#include <korax/db/query.h>
#include <korax/server/init.h>
#include <korax/server/session.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <stdexcept>
#include <vector>

using bench::kPassword;
using bench::kRolePassword;
using bench::kUser;
using bench::median;
using bench::now;
using bench::PaintProbe;

namespace {

constexpr int kBoxesPerProduct = 100;

using Options = bench::BenchOptions;

QString dataDirFor(const Options &options, int products)
{
    return bench::generatedServer(options.dataRoot, QStringLiteral("lookup-p%1-b%2").arg(products).arg(kBoxesPerProduct),
                                  products, kBoxesPerProduct, 1);
}

QString boxStatement(int rows)
{
    return QStringLiteral("select ID_LOTE_ENTRADA \"Lote\", NUMERO_CAIXA \"Caixa\", PESO \"Peso\", "
                          "DATA_ETIQUETA \"Etiqueta\" from korax_pcp.lote_entrada "
                          "where ID_LOTE_ENTRADA <= %1")
        .arg(rows);
}

// Open to the first painted rows.
double timeOpen(TF_PesquisaGlobal5 &dialog, int rows)
{
    double end = 0;
    PaintProbe probe(dialog.DBGrid1, [&] {
        end = now();
        dialog.B_CancelaClick();
    });
    probe.arm();
    const double start = now();
    dialog.Open(boxStatement(rows), 1, 1, 2, pgWordSearch, QString());
    if (end == 0)
        throw std::runtime_error("the list was never painted");
    return end - start;
}

// A search from the F3 item's click to the first painted rows of the result;
// sqlText receives the statement the search ran.
double timeSearch(TF_PesquisaGlobal5 &dialog, int rows, QString &sqlText)
{
    double start = 0;
    double end = 0;
    bool searching = false;
    PaintProbe *probePtr = nullptr;
    PaintProbe probe(dialog.DBGrid1, [&] {
        if (!searching) {
            searching = true;
            dialog.ComboBox1->setCurrentIndex(dialog.ComboBox1->findText(QStringLiteral("Lote")));
            dialog.ComboBox2->setCurrentIndex(dialog.ComboBox2->findText(QStringLiteral("Iniciado")));
            dialog.RadioMaiuscula->setChecked(true);
            dialog.Word_Search->setText(QStringLiteral("999"));
            // The typed condition is on screen before the click, as it is for the user.
            QCoreApplication::sendPostedEvents();
            probePtr->arm();
            start = now();
            korax::ui::runGuarded(dialog.Pesquisar1,
                                  [&] { korax::ui::performClick(dialog.Pesquisar1); });
            return;
        }
        end = now();
        sqlText = dialog.Query->sqlText();
        dialog.B_CancelaClick();
    });
    probePtr = &probe;
    probe.arm();
    dialog.Open(boxStatement(rows), 1, 1, 2, pgWordSearch, QString());
    if (end == 0)
        throw std::runtime_error("the search result was never painted");
    return end - start;
}

// The statement stepped to its end on a session of its own.
double timeBare(korax::server::Session &session, const QString &sql, long long &rowsRead)
{
    const double start = now();
    auto statement = session.prepare(sql.toStdString());
    statement->execute();
    rowsRead = 0;
    while (statement->next())
        ++rowsRead;
    return now() - start;
}

int run(const Options &options)
{
    const int small = 1000;
    const int large = options.quick ? 10000 : 100000;
    // A tenth more products than needed: the boxes per product vary around the mean.
    const QString dir = dataDirFor(options, large / kBoxesPerProduct * 11 / 10);

    korax::ui::Application application;
    korax::db::Database database;
    database.setDatabaseName(QStringLiteral("Data_Base"));
    database.setParams({QStringLiteral("SERVER NAME=") + dir, QStringLiteral("USER NAME=") + kUser,
                        QStringLiteral("PASSWORD=") + kPassword});
    database.open();
    auto session = korax::server::Session::login(dir.toStdString(), kUser, kPassword);

    long long largeRows = 0;
    timeBare(*session, boxStatement(large), largeRows);
    if (largeRows < large)
        throw std::runtime_error("the generated server holds too few boxes");

    TF_PesquisaGlobal5 dialog;
    // The search is measured on 10,000 rows and, in the full run, on the large list too.
    std::vector<int> searchSizes{10000};
    if (large != 10000)
        searchSizes.push_back(large);
    std::vector<double> openSmall, openLarge;
    std::vector<std::vector<double>> search(searchSizes.size()), bare(searchSizes.size());
    QString searchSql;
    timeOpen(dialog, small); // warm-up: fonts, caches
    for (int i = 0; i < options.runs; ++i) {
        openSmall.push_back(timeOpen(dialog, small));
        openLarge.push_back(timeOpen(dialog, large));
        for (std::size_t k = 0; k < searchSizes.size(); ++k) {
            search[k].push_back(timeSearch(dialog, searchSizes[k], searchSql));
            long long matched = 0;
            bare[k].push_back(timeBare(*session, searchSql, matched));
        }
    }
    const char *largeName = options.quick ? "10k" : "100k";
    std::fprintf(stderr, "# open to first paint: 1k %.1f ms, %s %.1f ms\n", median(openSmall) * 1e3, largeName,
                 median(openLarge) * 1e3);
    std::printf("lookup_open_first_paint_%s_vs_1k: %.2f (goal <= 2)\n", largeName,
                median(openLarge) / median(openSmall));
    for (std::size_t k = 0; k < searchSizes.size(); ++k) {
        const int size = searchSizes[k] / 1000;
        std::fprintf(stderr, "# %dk rows: search %.2f ms, bare %.2f ms\n", size, median(search[k]) * 1e3,
                     median(bare[k]) * 1e3);
        // What the window adds to its statement, in time: a ratio only tells how long
        // the statement itself runs. Each round's search against the bare run beside it.
        std::vector<double> beyond;
        for (std::size_t i = 0; i < search[k].size(); ++i)
            beyond.push_back(search[k][i] - bare[k][i]);
        std::printf("lookup_search_ms_beyond_bare_%dk: %.3f (goal <= 1.0)\n", size, median(beyond) * 1e3);
        std::printf("lookup_search_%dk_vs_bare_server: %.2f\n", size, median(search[k]) / median(bare[k]));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runLookupBench(argc, argv, "bench_lookup", run);
}
