#include "reportwindowtest.h"
#include "summaryfixture.h"

#include "InventorySummary.h"
#include "formatting.h"
#include "layout/layoutengine.h"
#include "layout/page.h"
#include "layout/textmeasurer.h"

#include <QMap>

#include <memory>

using namespace summaryfixture;
using korax::report::LayoutEngine;
using korax::report::TextItem;

namespace {

const QString kUnits = QStringLiteral("#,0;-#,0");
const QString kWeight = QStringLiteral("#,0.00;-#,0.00");

QString units(double value) { return korax::format::formatFloat(kUnits, value); }
QString weight(double value) { return korax::format::formatFloat(kWeight, value); }

// One text of the report with the page it is on.
struct Placed
{
    int page;
    const TextItem *item;
};

// What the report printed, read back from its page display lists.
struct Printed
{
    std::vector<Placed> all;

    std::vector<Placed> of(const QString &element) const
    {
        std::vector<Placed> found;
        for (const Placed &p : all) {
            if (p.item->elementName == element)
                found.push_back(p);
        }
        return found;
    }
    QStringList texts(const QString &element) const
    {
        QStringList list;
        for (const Placed &p : of(element))
            list << p.item->text;
        return list;
    }
    // Texts of one element printed under each product (the product's line and its labels).
    QMap<QString, QStringList> byProduct(const QString &element) const
    {
        QMap<QString, QStringList> map;
        QString product;
        for (const Placed &p : all) {
            if (p.item->elementName == QLatin1String("ppDBText6"))
                product = p.item->text;
            else if (p.item->elementName == element)
                map[product] << p.item->text;
        }
        return map;
    }
};

class SummaryLayoutTest : public ReportWindowTest
{
protected:
    // The summary of an inventory, without a window, laid out in full.
    Printed run(int inventory, bool labels)
    {
        m_summary = std::make_unique<InventorySummary>();
        m_summary->setListLabels(labels);
        m_summary->open(inventory);
        m_engine = std::make_unique<LayoutEngine>(m_summary->ppReport);
        m_engine->setClock([] { return QDateTime(QDate(2026, 12, 15), QTime(10, 30)); });
        Printed printed;
        m_pages = m_engine->pageCount();
        for (int number = 1; number <= m_pages; ++number) {
            for (const TextItem *item : m_engine->page(number)->texts())
                printed.all.push_back({number, item});
        }
        return printed;
    }

    std::unique_ptr<InventorySummary> m_summary;
    std::unique_ptr<LayoutEngine> m_engine;
    int m_pages = 0;
};

} // namespace

TEST_F(SummaryLayoutTest, EachProductLineShowsBalanceCountAndVarianceWithTotalsOnce)
{
    const Printed printed = run(10, false);
    const std::vector<ProductLine> lines = expectedLines(10);
    ASSERT_EQ(lines.size(), 40u);
    EXPECT_EQ(m_pages, 2) << "forty lines take two pages";

    QStringList codes, names, prevUn, prevKg, countUn, countKg, varUn, varKg;
    double sums[6] = {};
    for (const ProductLine &line : lines) {
        codes << QString::number(line.codigo);
        names << line.descricao;
        prevUn << units(line.anteriorUn);
        prevKg << weight(line.anteriorKg);
        countUn << units(line.contagemUn);
        countKg << weight(line.contagemKg);
        varUn << units(line.contagemUn - line.anteriorUn);
        varKg << weight(line.contagemKg - line.anteriorKg);
        const double values[6] = {double(line.anteriorUn), line.anteriorKg, double(line.contagemUn),
                                  line.contagemKg, double(line.contagemUn - line.anteriorUn),
                                  line.contagemKg - line.anteriorKg};
        for (int i = 0; i < 6; ++i)
            sums[i] += values[i];
    }
    EXPECT_EQ(printed.texts("ppDBText5"), codes);
    EXPECT_EQ(printed.texts("ppDBText6"), names);
    EXPECT_EQ(printed.texts("ppDBText7"), prevUn);
    EXPECT_EQ(printed.texts("ppDBText8"), prevKg);
    EXPECT_EQ(printed.texts("ppDBText20"), countUn);
    EXPECT_EQ(printed.texts("ppDBText21"), countKg);
    EXPECT_EQ(printed.texts("ppDBText18"), varUn);
    EXPECT_EQ(printed.texts("ppDBText19"), varKg);

    // Grand totals once, on the last page, below the last line.
    const char *calcs[6] = {"ppDBCalc1", "ppDBCalc2", "ppDBCalc8", "ppDBCalc7", "ppDBCalc10", "ppDBCalc9"};
    for (int i = 0; i < 6; ++i) {
        const std::vector<Placed> total = printed.of(calcs[i]);
        ASSERT_EQ(total.size(), 1u) << calcs[i];
        EXPECT_EQ(total[0].page, 2);
        EXPECT_EQ(total[0].item->text, i % 2 == 0 ? units(sums[i]) : weight(sums[i])) << calcs[i];
        EXPECT_GT(total[0].item->rect.top(), printed.of("ppDBText6").back().item->rect.top());
    }
    EXPECT_TRUE(printed.texts("ppDBText9").isEmpty()) << "no label list when not asked for";

    // Where things are: margins 6,35 mm, the header 44,715 mm high, detail text at 0,794 mm.
    const TextItem *title = printed.of("ppLabel19").front().item;
    EXPECT_EQ(title->text, QString("Sumário de Inventário"));
    EXPECT_EQ(title->rect.right(), 6350 + 227542 + 55563 - 1) << "right-aligned: keeps its right edge";
    EXPECT_EQ(title->font.pointSize, 14);
    EXPECT_TRUE(title->font.bold);
    const TextItem *firstLine = printed.of("ppDBText6").front().item;
    EXPECT_EQ(firstLine->rect.top(), 6350 + 44715 + 794);
    EXPECT_EQ(firstLine->rect.left(), 6350 + 14288);
    EXPECT_TRUE(firstLine->font.bold);
    EXPECT_EQ(printed.of("ppDBText7").front().item->font.pointSize, 7);
}

TEST_F(SummaryLayoutTest, EveryPageHasItsHeaderAndFooter)
{
    const Printed printed = run(10, false);
    ASSERT_EQ(m_pages, 2);
    const std::vector<std::pair<const char *, QString>> perPage = {
        {"ppLabel19", "Sumário de Inventário"},
        {"ppDBText3", "10"},
        {"ppDBText4", "02/03/2026"},
        {"ppDBText13", "Finalizado"},
        {"ppDBText2", "1 - Câmara Fria 1"},
        {"ppLabel7", "Data Base:"},
        {"ppDBText23", "01/03/2026"},
        {"ppDBText11", "02/03/2026 08:00"},
        {"ppDBText12", "02/03/2026 17:30"},
        {"ppLabel25", "Saldo Anterior"},
        {"ppLabel15", "Etiquetas Lidas"},
        {"ppLabel20", "Variação"},
        {"ppLabel28", "VELDRANE Software"},
        {"ppLabel1", "Usuário:"},
        {"ppDBText1", "PLANT"},
        {"ppLabel29", "Emissão:"},
        {"ppSystemVariable5", "15/12/2026"},
        {"ppLabel30", "Página:"},
    };
    for (const auto &[element, text] : perPage)
        EXPECT_EQ(printed.texts(element), QStringList({text, text})) << element;
    EXPECT_EQ(printed.texts("ppSystemVariable6"), QStringList({"1", "2"}));
    // The page footer sits on the bottom margin: 210,079 - 8,89 - 5,027 mm, text at 0,529.
    for (const Placed &p : printed.of("ppLabel28"))
        EXPECT_EQ(p.item->rect.top(), 210079 - 8890 - 5027 + 529);
}

// Labels and system variables take the width of their text from their anchor, so no caption
// is cut; the header captions are right-aligned and keep their right edges.
TEST_F(SummaryLayoutTest, LabelsAndSystemVariablesAreNeverCut)
{
    const Printed printed = run(10, true);
    korax::report::TextMeasurer measurer;
    int checked = 0;
    for (const Placed &p : printed.all) {
        const TextItem &item = *p.item;
        if (!item.elementName.startsWith("ppLabel") && !item.elementName.startsWith("ppSystemVariable"))
            continue;
        ++checked;
        EXPECT_EQ(item.rect.width(), measurer.width(item.font, item.text)) << item.elementName.toStdString();
    }
    EXPECT_GT(checked, 40);
    const std::vector<std::pair<const char *, int>> rightEdges = {
        {"ppLabel3", 4498 + 13229}, {"ppLabel2", 529 + 17198}, {"ppLabel13", 226219 + 28310},
        {"ppLabel1", 73290 + 14817}, {"ppSystemVariable6", 280723 + 1852},
    };
    for (const auto &[element, right] : rightEdges) {
        for (const Placed &p : printed.of(element))
            EXPECT_EQ(p.item->rect.right(), 6350 + right - 1) << element;
    }
    for (const Placed &p : printed.of("ppLabel28")) {
        EXPECT_EQ(p.item->rect.left(), 6350);
        EXPECT_GT(p.item->rect.width(), 29422) << "VELDRANE Software needs more than its box";
    }
}

TEST_F(SummaryLayoutTest, ANegativeVariancePrintsWithALeadingMinus)
{
    const Printed printed = run(10, false);
    EXPECT_EQ(printed.byProduct("ppDBText19").value("Corte 02"), QStringList({"-1.234,50"}));
    EXPECT_EQ(printed.byProduct("ppDBText18").value("Corte 02"), QStringList({"-1"}));
    EXPECT_EQ(printed.byProduct("ppDBText8").value("Corte 02"), QStringList({"1.500,00"}));
}

// 'M' counts up to the stock base day's end, 'A' counts when the box left after the stock
// base date; one minute either way changes the count.
TEST_F(SummaryLayoutTest, ReadingsAtTheDateLimitsCountAsTheRuleSays)
{
    const Printed printed = run(10, true);
    EXPECT_EQ(printed.byProduct("ppDBText20").value("Corte 03"), QStringList({"2"}));
    QStringList weights = printed.byProduct("ppDBText10").value("Corte 03");
    weights.sort();
    EXPECT_EQ(weights, QStringList({"11,00", "14,00"}));
}

TEST_F(SummaryLayoutTest, TheLabelListPutsSixLabelsToARow)
{
    const Printed printed = run(10, true);
    const std::vector<ProductLine> lines = expectedLines(10);
    long long labels = 0;
    for (const ProductLine &line : lines)
        labels += line.contagemUn;
    EXPECT_EQ(printed.texts("ppDBText9").size(), labels);
    EXPECT_GT(m_pages, 2);

    // "Corte 01" comes first: seven labels, six in the first row and one in a second.
    const ProductLine &first = lines.front();
    ASSERT_EQ(first.descricao, QString("Corte 01"));
    ASSERT_EQ(first.caixas.size(), 7);
    const std::vector<Placed> numbers = printed.of("ppDBText9");
    ASSERT_GE(numbers.size(), 7u);
    QStringList firstNumbers;
    const korax::report::Micron starts[6] = {6350, 39246, 72141, 105037, 137932, 170828};
    const int rowTop = numbers[0].item->rect.top();
    for (int i = 0; i < 7; ++i) {
        const TextItem *item = numbers[size_t(i)].item;
        firstNumbers << item->text;
        EXPECT_EQ(item->rect.left(), starts[i % 6] + 529) << i;
        EXPECT_EQ(item->rect.top(), i < 6 ? rowTop : rowTop + 3704) << i;
    }
    QStringList expectedNumbers = first.caixas;
    expectedNumbers.sort();
    firstNumbers.sort();
    EXPECT_EQ(firstNumbers, expectedNumbers);
    const QStringList weights = printed.byProduct("ppDBText10").value("Corte 01");
    EXPECT_EQ(weights.size(), 7);
    EXPECT_TRUE(weights.contains("10,50") && weights.contains("16,50")) << weights.join(" ").toStdString();
    // The list starts right under its product's line.
    const TextItem *line = printed.of("ppDBText6").front().item;
    EXPECT_GT(rowTop, line->rect.top());
    EXPECT_LT(rowTop, line->rect.top() + 4498 + 265 + 529 + 1000);

    // Every product keeps its line and its labels on one page.
    int page = 0;
    QString product;
    for (const Placed &p : printed.all) {
        if (p.item->elementName == QLatin1String("ppDBText6")) {
            product = p.item->text;
            page = p.page;
        } else if (p.item->elementName == QLatin1String("ppDBText9")) {
            EXPECT_EQ(p.page, page) << product.toStdString();
        }
    }
}

TEST_F(SummaryLayoutTest, WithoutAStockBaseDateThereIsNoBaseDateLine)
{
    const Printed printed = run(20, true);
    EXPECT_EQ(m_pages, 1);
    EXPECT_TRUE(printed.texts("ppLabel7").isEmpty());
    EXPECT_TRUE(printed.texts("ppDBText23").isEmpty());
    EXPECT_EQ(printed.texts("ppDBText13"), QStringList({"Iniciado"}));
    EXPECT_EQ(printed.texts("ppDBText6"), QStringList({"Corte 05", "Corte 06", "Corte 07"}));

    // 'M' up to the end of the day before the count ended; 'A' never without a base date.
    EXPECT_EQ(printed.byProduct("ppDBText10").value("Corte 05"), QStringList({"21,00"}));
    const std::vector<ProductLine> lines = expectedLines(20);
    QStringList counted;
    for (const ProductLine &line : lines)
        counted << units(line.contagemUn);
    EXPECT_EQ(printed.texts("ppDBText20"), counted);
    EXPECT_EQ(counted, QStringList({"1", "1", "0"}));
}
