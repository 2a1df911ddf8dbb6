#include "reportfixture.h"

#include "model/reporterror.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace korax::report;
using namespace korax::report::test;

namespace {

std::vector<QString> elementOrder(const Page &page)
{
    std::vector<QString> names;
    for (const TextItem *text : page.texts())
        names.push_back(text->elementName);
    return names;
}

} // namespace

TEST(ReportLayout, PrintsBandsInOrderDownThePage)
{
    ListFixture f;
    f.addRows(3);
    ASSERT_EQ(f.engine->pageCount(), 1);
    const Page &page = *f.engine->page(1);

    const std::vector<QString> expected{"hdr", "title", "name", "value", "name", "value",
                                        "name", "value", "total", "pageNo", "printDate"};
    EXPECT_EQ(elementOrder(page), expected);

    const PageSetup &setup = f.report.page;
    const Micron bodyTop = setup.marginTop + ListFixture::headerHeight;
    EXPECT_EQ(page.texts("hdr")[0]->rect.top(), setup.marginTop + 1000);
    EXPECT_EQ(page.texts("title")[0]->rect.top(), bodyTop);
    const auto names = page.texts("name");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(names[size_t(i)]->rect.top(),
                  bodyTop + ListFixture::titleHeight + i * ListFixture::detailHeight + 500);
        EXPECT_EQ(names[size_t(i)]->text, QString("Row %1").arg(i + 1));
    }
    EXPECT_EQ(page.texts("total")[0]->rect.top(),
              bodyTop + ListFixture::titleHeight + 3 * ListFixture::detailHeight + 1000);
    // The footer sits at the bottom of the printable area, not under the last band.
    EXPECT_EQ(page.texts("pageNo")[0]->rect.top(),
              setup.paperHeight - setup.marginBottom - ListFixture::footerHeight + 500);
}

TEST(ReportLayout, RepeatsPageHeaderAndFooterOnEveryPage)
{
    ListFixture f;
    const int firstPage = detailsPerPage(f.report, ListFixture::detailHeight, true);
    const int otherPage = detailsPerPage(f.report, ListFixture::detailHeight, false);
    f.addRows(firstPage + otherPage + 3);
    ASSERT_EQ(f.engine->pageCount(), 3);

    const PageSetup &setup = f.report.page;
    const Micron bodyBottom = setup.paperHeight - setup.marginBottom - ListFixture::footerHeight;
    int rowsSeen = 0;
    for (int n = 1; n <= 3; ++n) {
        const Page &page = *f.engine->page(n);
        SCOPED_TRACE(n);
        EXPECT_EQ(page.number, n);
        ASSERT_EQ(page.texts("hdr").size(), 1u);
        EXPECT_EQ(page.texts("hdr")[0]->rect.top(), setup.marginTop + 1000);
        ASSERT_EQ(page.texts("pageNo").size(), 1u);
        EXPECT_EQ(page.texts("pageNo")[0]->text, QString::number(n));
        EXPECT_EQ(page.texts("printDate")[0]->text, "05/03/2026");
        EXPECT_EQ(page.texts("title").size(), n == 1 ? 1u : 0u);
        const auto names = page.texts("name");
        EXPECT_EQ(int(names.size()), n == 1 ? firstPage : n == 2 ? otherPage : 3);
        for (const TextItem *name : names) {
            EXPECT_EQ(name->text, QString("Row %1").arg(++rowsSeen));
            EXPECT_LE(name->rect.top() - 500 + ListFixture::detailHeight, bodyBottom);
        }
    }
    EXPECT_EQ(rowsSeen, firstPage + otherPage + 3);
}

TEST(ReportLayout, PrintsSumsOnceAfterTheLastDetail)
{
    struct Case { int rows; double value; QString total; };
    const std::vector<Case> cases{
        {3, 1234.5, "3.703,50"},
        {120, -0.125, "-15,00"},
        {0, 1, "0,00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows);
        ListFixture f;
        f.addRows(c.rows, c.value);
        const auto totals = findTexts(*f.engine, "total");
        ASSERT_EQ(totals.size(), 1u);
        EXPECT_EQ(totals[0].text, c.total);
        EXPECT_EQ(totals[0].page, f.engine->pageCount());
        const auto names = findTexts(*f.engine, "name");
        if (!names.empty()) {
            EXPECT_EQ(names.back().page, totals[0].page);
            EXPECT_GT(totals[0].rect.top(), names.back().rect.top());
        }
    }
}

TEST(ReportLayout, FormatsNegativeValuesWithLeadingMinus)
{
    ListFixture f;
    f.addRows(1, 0);
    f.data.clearRows();
    f.data.addRow({"G", "Neg", -1234.5, QVariant()});
    const auto values = findTexts(*f.engine, "value");
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].text, "-1.234,50");
}

TEST(ReportLayout, BeforePrintHandlerHidesAnElementPerPage)
{
    // Like a header line that shows only when the current row has a date.
    ListFixture f;
    DBText base;
    base.name = "base";
    base.field = "BASE";
    base.displayFormat = "dd/mm/yyyy";
    base.top = 5000;
    base.width = 20000;
    f.report.pageHeader.add(base);
    Report &report = f.report;
    f.report.pageHeader.beforePrint = [&report] {
        report.setElementVisible("base", !report.pipeline->value("BASE").isNull());
    };
    const int firstPage = detailsPerPage(f.report, ListFixture::detailHeight, true);
    for (int i = 0; i < firstPage + 2; ++i) {
        // Page 1 starts on a row without a date, page 2 on one with 01/02/2026.
        const QVariant date = i < firstPage ? QVariant() : QVariant(46054.0);
        f.data.addRow({"G", QString("Row %1").arg(i + 1), 1.0, date});
    }
    ASSERT_EQ(f.engine->pageCount(), 2);
    EXPECT_TRUE(f.engine->page(1)->texts("base").empty());
    ASSERT_EQ(f.engine->page(2)->texts("base").size(), 1u);
    EXPECT_EQ(f.engine->page(2)->texts("base")[0]->text, "01/02/2026");
}

TEST(ReportLayout, StretchingMemoPushesTheNextBandDown)
{
    ListFixture f;
    Memo memo;
    memo.name = "memo";
    memo.field = "NAME";
    memo.top = 0;
    memo.width = 40000;
    memo.height = 3704;
    memo.left = 140000;
    memo.font.pointSize = 7;
    f.report.detail.add(memo);
    f.report.detail.stretch = true;
    f.data.addRow({"G", "one line", 1.0, QVariant()});
    f.data.addRow({"G", "first\n\nthird after an empty line", 2.0, QVariant()});
    f.data.addRow({"G", "last", 3.0, QVariant()});

    TextMeasurer measurer;
    const Micron line = measurer.lineHeight(memo.font);
    const auto names = findTexts(*f.engine, "name");
    ASSERT_EQ(names.size(), 3u);
    ASSERT_LT(line, memo.height);
    // Row 1: one line fits the memo's design height; the band keeps its own.
    EXPECT_EQ(names[1].rect.top() - names[0].rect.top(), ListFixture::detailHeight);
    // Row 2: three lines, the empty one kept, push row 3 down; the space designed
    // under the memo stays.
    EXPECT_EQ(names[2].rect.top() - names[1].rect.top(),
              3 * line + ListFixture::detailHeight - memo.height);
    const auto memoLines = findTexts(*f.engine, "memo");
    ASSERT_EQ(memoLines.size(), 4u);
    EXPECT_EQ(memoLines[1].text, "first");
    EXPECT_EQ(memoLines[2].text, "third after an empty line");
    EXPECT_EQ(memoLines[2].rect.top() - memoLines[1].rect.top(), 2 * line);
}

TEST(ReportLayout, MemoTallerThanAPageContinuesOnTheNext)
{
    ListFixture f;
    Memo memo;
    memo.name = "memo";
    memo.field = "NAME";
    memo.width = 40000;
    memo.height = 3000;
    memo.left = 140000;
    f.report.detail.elements = {memo};
    f.report.detail.stretch = true;
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QString("line %1").arg(i);
    f.data.addRow({"G", lines.join('\n'), 1.0, QVariant()});

    const auto found = findTexts(*f.engine, "memo");
    ASSERT_EQ(found.size(), 150u);
    EXPECT_GT(f.engine->pageCount(), 1);
    const PageSetup &setup = f.report.page;
    const Micron bodyBottom = setup.paperHeight - setup.marginBottom - ListFixture::footerHeight;
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].text, QString("line %1").arg(i + 1));
        EXPECT_LE(found[i].rect.bottom(), bodyBottom);
    }
}

TEST(ReportLayout, AutoSizedTextFitsItsWidthAndKeepsItsAnchor)
{
    ListFixture f;
    DBText left;
    left.name = "left";
    left.field = "NAME";
    left.left = 1000;
    left.width = 90000;
    left.autoSize = true;
    DBText right = left;
    right.name = "right";
    right.alignment = Qt::AlignRight;
    f.report.detail.elements = {left, right};
    f.data.addRow({"G", "Wide enough text", 1.0, QVariant()});

    TextMeasurer measurer;
    const Micron width = measurer.width(left.font, "Wide enough text");
    const Page &page = *f.engine->page(1);
    const QRect l = page.texts("left")[0]->rect;
    const QRect r = page.texts("right")[0]->rect;
    const Micron x0 = f.report.page.marginLeft + 1000;
    EXPECT_EQ(l.left(), x0);
    EXPECT_EQ(l.width(), width);
    EXPECT_EQ(r.right(), x0 + 90000 - 1);
    EXPECT_EQ(r.width(), width);
}

TEST(ReportLayout, MakesPagesOnDemandAndKeepsThem)
{
    ListFixture f;
    f.addRows(5000);
    QSignalSpy generated(f.engine.get(), &LayoutEngine::pageGenerated);
    QSignalSpy status(f.engine.get(), &LayoutEngine::statusChanged);

    const Page *first = f.engine->page(1);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(f.engine->isComplete());
    EXPECT_LE(f.engine->generatedPageCount(), 2);
    EXPECT_EQ(generated.count(), f.engine->generatedPageCount());
    EXPECT_FALSE(status.isEmpty());

    const Page *third = f.engine->page(3);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->number, 3);
    EXPECT_EQ(f.engine->page(1), first); // kept, not laid out again

    const int count = f.engine->pageCount();
    EXPECT_TRUE(f.engine->isComplete());
    EXPECT_EQ(f.engine->page(count + 1), nullptr);
    EXPECT_EQ(generated.count(), count);
    EXPECT_TRUE(f.engine->statusText().contains(QString::number(count)));
}

TEST(ReportLayout, PageCountIsKnownOnEveryPage)
{
    ListFixture f;
    SystemVariable of;
    of.name = "of";
    of.kind = SystemVariableKind::PageNumberOfCount;
    of.width = 20000;
    f.report.pageFooter.add(of);
    f.addRows(120);
    const int count = f.engine->pageCount();
    ASSERT_GT(count, 1);
    const auto texts = findTexts(*f.engine, "of");
    ASSERT_EQ(int(texts.size()), count);
    for (const FoundText &t : texts)
        EXPECT_EQ(t.text, QString("%1 de %2").arg(t.page).arg(count));
}

TEST(ReportLayout, MissingFieldIsAClearErrorAndKeepsEarlierPages)
{
    ListFixture f;
    f.addRows(3);
    std::get<DBText>(f.report.detail.elements[0]).field = "NO_SUCH_FIELD";
    try {
        f.engine->page(1);
        FAIL() << "no error";
    } catch (const ReportError &e) {
        EXPECT_NE(std::string(e.what()).find("NO_SUCH_FIELD"), std::string::npos);
    }
    EXPECT_TRUE(f.engine->isComplete());
}

TEST(ReportLayout, ColumnHeaderAndFooterFrameTheBodyOfEveryPage)
{
    ListFixture f;
    f.report.columnHeader.height = 4000;
    Label head;
    head.name = "colHead";
    head.text = "Nome";
    f.report.columnHeader.add(head);
    f.report.columnFooter.height = 3000;
    Label foot;
    foot.name = "colFoot";
    foot.text = "continua";
    f.report.columnFooter.add(foot);
    f.addRows(150);

    const PageSetup &setup = f.report.page;
    const Micron bodyTop = setup.marginTop + ListFixture::headerHeight + 4000;
    const Micron bodyBottom = setup.paperHeight - setup.marginBottom - ListFixture::footerHeight - 3000;
    const int count = f.engine->pageCount();
    ASSERT_GT(count, 2);
    for (int n = 1; n <= count; ++n) {
        SCOPED_TRACE(n);
        const Page &page = *f.engine->page(n);
        ASSERT_EQ(page.texts("colHead").size(), 1u);
        ASSERT_EQ(page.texts("colFoot").size(), 1u);
        EXPECT_EQ(page.texts("colHead")[0]->rect.top(), bodyTop - 4000);
        EXPECT_EQ(page.texts("colFoot")[0]->rect.top(), bodyBottom);
        for (const TextItem *name : page.texts("name")) {
            EXPECT_GE(name->rect.top() - 500, bodyTop);
            EXPECT_LE(name->rect.top() - 500 + ListFixture::detailHeight, bodyBottom);
        }
    }
    EXPECT_EQ(findTexts(*f.engine, "name").size(), 150u);
}
