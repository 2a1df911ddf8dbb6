#include "errorsfixture.h"

#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "pdftext.h"
#include "testqueue.h"

#include "datagrid.h"
#include "datasetmodel.h"
#include "gridfooter.h"
#include "layout/layoutengine.h"

#include "korax/db/field.h"
#include "korax/db/query.h"
#include "korax/server/settings.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

const QString kRecord = QStringLiteral("BEGIN KORAX_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");

// Words, so the printed memo can be read back line by line.
QString longDescription()
{
    QStringList words;
    for (int n = 1; n <= 40; ++n)
        words << QStringLiteral("palavra%1").arg(n, 2, 10, QLatin1Char('0'));
    return words.join(QLatin1Char(' ')); // 40 words of 9 letters: 399 characters
}

class InconsistenciaTest : public ErrorsTest
{
protected:
    void SetUp() override
    {
        ErrorsTest::SetUp();
        execute(QStringLiteral("BEGIN KORAX_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; END;"));
    }

    // Three findings of today, recorded out of their listing order.
    void recordThree()
    {
        postDocument(2, 31, QStringLiteral("Transferência"), QStringLiteral("3003"), QStringLiteral("Centro de custo inativo"));
        postDocument(1, 32, QStringLiteral("CT-e"), QStringLiteral("3001"), longDescription());
        postDocument(3, 33, QStringLiteral("NF-e Saída"), QStringLiteral("3002"), QStringLiteral("Período fechado"));
        execute(kRecord);
    }

    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> createList()
    {
        return std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia>(createProcessarContabilizacaoInconsistencia());
    }

    static QStringList texts(const korax::report::Page &page, const QString &element)
    {
        QStringList result;
        for (const korax::report::TextItem *item : page.texts(element))
            result << item->text;
        return result;
    }
};

} // namespace

TEST_F(InconsistenciaTest, TheGridListsTheRowsInSixColumnsWithTheirCount)
{
    recordThree();
    const auto list = createList();
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, list.get());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Inconsistências Contábeis"));
    EXPECT_EQ(list->size(), QSize(885, 560));
    EXPECT_EQ(list->toolBarPosition(list->ToolButton1), list->toolBarPosition(list->B_Sair) + 1);
    EXPECT_EQ(list->toolBarPosition(list->B_Imprime), list->toolBarPosition(list->B_Sair) + 2);
    EXPECT_EQ(list->B_Imprime->text(), QStringLiteral("&Imprime"));
    EXPECT_EQ(list->B_Imprime->toolTip(), QStringLiteral("Imprimir o relatório"));

    korax::ui::DataGrid *grid = list->cxGrid1;
    grid->dataModel()->fetchAll();
    QStringList titles;
    QList<int> widths;
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        titles << grid->dataModel()->headerData(c, Qt::Horizontal).toString();
        widths << grid->columnWidth(c);
        EXPECT_TRUE(grid->columnSettings(grid->fieldName(c)).titleCentered) << c;
    }
    EXPECT_EQ(titles, (QStringList{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
    EXPECT_EQ(widths.mid(0, 5), (QList<int>{76, 74, 69, 126, 146}));
    EXPECT_EQ(grid->footerText(grid->columnOfField(QStringLiteral("CODIGO_EMPRESA"))), QStringLiteral("Total:3"));

    const int especie = grid->columnOfField(QStringLiteral("ESPECIE"));
    const int descricao = grid->columnOfField(QStringLiteral("DESCRICAO"));
    EXPECT_EQ((QStringList{grid->cellText(0, especie), grid->cellText(1, especie), grid->cellText(2, especie)}),
              (QStringList{"CT-e", "NF-e Saída", "Transferência"}));
    EXPECT_EQ(grid->cellText(0, descricao), longDescription().left(250));
    EXPECT_EQ(grid->cellText(0, grid->columnOfField(QStringLiteral("DATA"))),
              QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

TEST_F(InconsistenciaTest, EnterAndScreenReadersMeetOnlyTheSixColumns)
{
    recordThree();
    const auto list = createList();
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    korax::ui::DataGrid *grid = list->cxGrid1;
    const QStringList fields{"CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO", "DESCRICAO"};
    ASSERT_EQ(grid->columnCount(), 6);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(grid->fieldName(c), fields[c]);
    EXPECT_EQ(grid->columnOfField(QStringLiteral("DESCRICAO_ERRO")), -1);
    // The report reads the whole description from the same data source.
    EXPECT_EQ(list->Q_Inconsistencia->fieldByName(QStringLiteral("DESCRICAO_ERRO")).asString(), longDescription());

    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid);
    ASSERT_TRUE(table && table->tableInterface());
    EXPECT_EQ(table->tableInterface()->columnCount(), 6);

    // Enter walks the six columns and wraps; each stop is a highlighted cell.
    grid->setFocus();
    QList<int> stops;
    for (int press = 0; press < 7; ++press) {
        QTest::keyClick(grid, Qt::Key_Return);
        stops << grid->selectedIndex();
        EXPECT_TRUE(grid->selectionModel()->isSelected(grid->currentIndex())) << press;
    }
    EXPECT_EQ(stops, (QList<int>{1, 2, 3, 4, 5, 0, 1}));

    // At its first size the description's title is in sight, its column ends at the grid's edge.
    const int descricao = grid->columnOfField(QStringLiteral("DESCRICAO"));
    QHeaderView *header = grid->horizontalHeader();
    EXPECT_GE(header->sectionSize(descricao), header->sectionSizeHint(descricao));
    EXPECT_EQ(header->sectionViewportPosition(descricao) + header->sectionSize(descricao), grid->viewport()->width());
}

TEST_F(InconsistenciaTest, TheTotalStaysUnderItsColumnAsTheGridScrolls)
{
    recordThree();
    const auto list = createList();
    list->resize(420, 300);
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    korax::ui::DataGrid *grid = list->cxGrid1;
    auto *footer = grid->findChild<korax::ui::GridFooter *>();
    ASSERT_TRUE(footer && footer->isVisible());
    ASSERT_GT(grid->horizontalScrollBar()->maximum(), 0) << "narrow enough to scroll";
    grid->setFocus();
    // What the screen shows of the footer, against the footer drawn anew.
    auto shown = [&] {
        QCoreApplication::processEvents();
        const QPoint at = footer->mapTo(list.get(), QPoint(0, 0));
        return QGuiApplication::primaryScreen()
            ->grabWindow(list->winId(), at.x(), at.y(), footer->width(), footer->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const QImage before = shown();
    EXPECT_EQ(before, footer->grab().toImage().convertToFormat(QImage::Format_RGB32));
    // To the description, the last column, off to the right.
    for (int press = 0; press < 5; ++press)
        QTest::keyClick(grid, Qt::Key_Right);
    ASSERT_GT(grid->horizontalScrollBar()->value(), 0);
    const QImage after = shown();
    EXPECT_NE(after, before) << "the total moved with its column";
    EXPECT_EQ(after, footer->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(InconsistenciaTest, FormCreateTakesTheCurrentCompanyAndTheServersDay)
{
    const struct
    {
        int company;
        QString name;
    } cases[] = {{0, QStringLiteral("<Todas>")}, {-2, QStringLiteral("<Todas>")},
                 {2, QStringLiteral("KORAX ALIMENTOS S.A.")}, {99, QString()}};
    const std::string dir = dataDir().toStdString();
    korax::server::setClockOffsetDays(dir, 3.0);
    for (const auto &c : cases) {
        execute(QStringLiteral("BEGIN KORAX.PKG_KORAX.SET_EMPRESA(%1); END;").arg(c.company));
        const auto list = createList();
        EXPECT_EQ(list->sEmpresaContabil, c.name) << c.company;
        const QString day = QDate::currentDate().addDays(3).toString(QStringLiteral("dd/MM/yyyy"));
        EXPECT_EQ(list->sPeriodoContabil, day + QStringLiteral(" a ") + day) << c.company;
    }
    korax::server::setClockOffsetDays(dir, 0.0);
}

TEST_F(InconsistenciaTest, TheReportPrintsEveryRowWithTheWholeDescription)
{
    recordThree();
    execute(QStringLiteral("BEGIN KORAX.PKG_KORAX.SET_EMPRESA(0); END;"));
    const auto list = createList();
    korax::report::Report &report = list->Relatorio;
    EXPECT_EQ(report.page.paperWidth, 210079);
    EXPECT_EQ(report.page.paperHeight, 296863);
    EXPECT_EQ(report.page.marginBottom, 19050);

    korax::report::LayoutEngine engine(report);
    for (int run = 1; run <= 2; ++run) {
        engine.reset();
        ASSERT_EQ(engine.pageCount(), 1);
        const korax::report::Page &page = *engine.page(1);
        EXPECT_EQ(texts(page, QStringLiteral("ppLabel1")), QStringList{"Relação Inconsistências Contabilização"});
        EXPECT_EQ(texts(page, QStringLiteral("pplbEmpresa")), QStringList{"<Todas>"}) << run;
        EXPECT_EQ(texts(page, QStringLiteral("pplbPeriodo")), QStringList{list->sPeriodoContabil}) << run;
        EXPECT_EQ(texts(page, QStringLiteral("ppDBText6")), (QStringList{"CT-e", "NF-e Saída", "Transferência"}));
        EXPECT_EQ(texts(page, QStringLiteral("ppSystemVariable6")), QStringList{"1"});
        EXPECT_EQ(texts(page, QStringLiteral("ppLabel28")), QStringList{"Korax - Sistemas Corporativos - RB"});

        // The first row's memo holds the whole description over several lines, and the
        // next row starts below its last line.
        const std::vector<const korax::report::TextItem *> memo = page.texts(QStringLiteral("ppDBMemo1"));
        ASSERT_GE(memo.size(), 3u);
        QStringList firstRow;
        const int secondRowTop = page.texts(QStringLiteral("ppDBText5"))[1]->rect.top();
        for (const korax::report::TextItem *line : memo) {
            if (line->rect.top() < secondRowTop)
                firstRow << line->text.trimmed();
        }
        EXPECT_GT(firstRow.size(), 1);
        EXPECT_EQ(firstRow.join(QLatin1Char(' ')), longDescription());
        EXPECT_GT(secondRowTop, memo[firstRow.size() - 1]->rect.top());
    }
}

TEST_F(InconsistenciaTest, TheDemoPostingsPrintTwoPagesToPdf)
{
    try {
        execute(QStringLiteral("BEGIN KORAX_FIS.PKG_INCONSISTENCIA_CONTABIL.contabiliza_pendentes; END;"));
        FAIL() << "the demo's postings went through";
    } catch (const std::exception &error) {
        ASSERT_TRUE(QByteArray(error.what()).contains("CTB_ONLINE")) << error.what();
    }
    execute(kRecord);
    const auto list = createList();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("inconsistencias.pdf"));
    list->ImprimeArquivoPDF(file);
    const std::optional<QString> text = korax::report::test::pdfText(file);
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_EQ(text->count(QLatin1Char('\f')), 2) << "two pages";
    EXPECT_EQ(text->count(QStringLiteral("Relação Inconsistências Contabilização")), 2);
    EXPECT_TRUE(text->contains(QStringLiteral("Diferença: R$ 45,25")));
    EXPECT_TRUE(text->contains(QStringLiteral("do mesmo lote de integração.")));
    EXPECT_EQ(list->Relatorio.deviceType, korax::report::DeviceType::Screen) << "the device is put back";
}

// "&Imprime" sends the list to the chosen queue as the PDF device's A4 portrait pages, with
// its paper and orientation as the job's options, whatever the queue's default paper.
TEST_F(InconsistenciaTest, TheListPrintsAsA4PortraitOnALetterQueue)
{
    if (const QString reason = TestQueue::unavailableReason(); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    TestQueue queue(QStringLiteral("list"));
    recordThree();
    const auto list = createList();
    list->show();
    whenModal(QStringLiteral("PrintDialog"), [&] {
        auto *dialog = QApplication::activeModalWidget();
        auto *printer = dialog->findChild<QComboBox *>(QStringLiteral("cbPrinter"));
        QTest::keyClicks(printer, queue.name());
        EXPECT_EQ(printer->currentData().toString(), queue.name());
        QTest::keyClick(printer, Qt::Key_Return);
    });
    QTest::mouseClick(list->B_Imprime, Qt::LeftButton);
    const int job = queue.waitForLastJob();
    ASSERT_GT(job, 0);
    const QMap<QString, QString> attributes = queue.jobAttributes(job);
    EXPECT_EQ(attributes.value("media"), QString("iso_a4_210x297mm"));
    EXPECT_EQ(attributes.value("orientation-requested"), QString("portrait"));
    EXPECT_EQ(attributes.value("print-scaling"), QString("none"));

    QTemporaryDir dir;
    const QString spooled = dir.filePath(QStringLiteral("job.pdf"));
    QFile file(spooled);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(queue.spooledDocument(job));
    file.close();
    const QString info = runTool(QStringLiteral("pdfinfo"), {spooled});
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Page size: +595\\.5 x 841\\.5\\d* pts \\(A4\\)")).match(info).hasMatch())
        << info.toStdString();
    const QString text = runTool(QStringLiteral("pdftotext"), {spooled, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Relação Inconsistências Contabilização")));
    EXPECT_TRUE(runTool(QStringLiteral("pdfinfo"), {queue.outputFile()}).contains(QStringLiteral("(A4)")));
}
