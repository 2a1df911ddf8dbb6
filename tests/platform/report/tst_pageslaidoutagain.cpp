#include "reportfixture.h"

#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "render/pagepainter.h"
#include "render/pdfdevice.h"

using namespace korax::report;
using namespace korax::report::test;

namespace {

// Everything a page draws, one line per item, in drawing order.
QStringList drawn(const Page &page)
{
    QStringList lines{QString("page %1 %2x%3").arg(page.number).arg(page.width).arg(page.height)};
    for (const Primitive &item : page.items) {
        if (const auto *t = std::get_if<TextItem>(&item)) {
            lines << QString("T %1 %2,%3 %4x%5 %6")
                         .arg(t->elementName).arg(t->rect.x()).arg(t->rect.y())
                         .arg(t->rect.width()).arg(t->rect.height()).arg(t->text);
        } else if (const auto *l = std::get_if<LineItem>(&item)) {
            lines << QString("L %1 %2,%3 %4,%5").arg(l->elementName).arg(l->from.x()).arg(l->from.y())
                         .arg(l->to.x()).arg(l->to.y());
        } else if (const auto *r = std::get_if<RectItem>(&item)) {
            lines << QString("R %1 %2,%3").arg(r->elementName).arg(r->rect.y()).arg(r->rect.height());
        }
    }
    return lines;
}

// Groups of five rows on GRP kept together on a page, so that a group that does not fit
// is taken off its page and laid out again on the next.
void keepGroupsTogether(ListFixture &f)
{
    Group group;
    group.name = "grp";
    group.breakField = "GRP";
    group.keepTogether = true;
    group.header.height = 9000;
    DBText head;
    head.name = "grpHead";
    head.field = "GRP";
    head.width = 20000;
    group.header.add(head);
    group.footer.height = 7000;
    DBCalc sum;
    sum.name = "grpSum";
    sum.field = "VALUE";
    sum.width = 30000;
    group.footer.add(sum);
    f.report.groups.push_back(group);
}

// A wrapped memo on every seventh row, long enough to run over a page now and then.
void addLongMemos(ListFixture &f)
{
    Memo memo;
    memo.name = "memo";
    memo.field = "BASE";
    memo.top = 5000;
    memo.width = 60000;
    memo.height = 0;
    f.report.detail.add(memo);
    f.report.detail.stretch = true;
    f.data = TableDataSource{{{"GRP", FieldKind::Text}, {"NAME", FieldKind::Text},
                              {"VALUE", FieldKind::Number}, {"BASE", FieldKind::Text}}};
    for (int n = 1; n <= 1500; ++n) {
        const QString text = n % 7 == 0 ? QString("palavra ").repeated(40 * (n % 5 + 1)) : QString();
        f.data.addRow({QString("G%1").arg((n - 1) / 5), QString("Row %1").arg(n), double(n), text});
    }
}

struct ReportShape
{
    const char *name;
    std::function<void(ListFixture &)> build;
};

const ReportShape shapes[] = {
    {"a plain list", [](ListFixture &f) { f.addRows(2000); }},
    {"groups kept together", [](ListFixture &f) { keepGroupsTogether(f); f.addRows(2000); }},
    {"bands split across pages", [](ListFixture &f) { addLongMemos(f); }},
    {"the page total on every page", [](ListFixture &f) { addPageOfCount(f); f.addRows(2000); }},
};

// The pages of a report as first laid out, front to back.
std::vector<QStringList> firstLayout(const ReportShape &shape)
{
    ListFixture f;
    shape.build(f);
    std::vector<QStringList> pages;
    const int count = f.engine->pageCount();
    for (int n = 1; n <= count; ++n)
        pages.push_back(drawn(*f.engine->page(n)));
    return pages;
}

} // namespace

// A page no longer kept is laid out again from where it started and comes out the same,
// in whatever order pages are asked for, also while the layout going forward is not done.
TEST(PagesLaidOutAgain, ComeOutAsTheyWereFirstLaidOut)
{
    for (const ReportShape &shape : shapes) {
        SCOPED_TRACE(shape.name);
        const std::vector<QStringList> expected = firstLayout(shape);
        const int count = int(expected.size());
        ASSERT_GT(count, 3 * LayoutEngine::keptPages);

        ListFixture f;
        shape.build(f);
        // Half-way first: the pages behind are laid out again while the rest is still ahead.
        ASSERT_NE(f.engine->page(count / 2), nullptr);
        std::vector<int> order;
        for (int n = 1; n <= count; ++n)
            order.push_back(n);
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
        order.insert(order.begin(), {1, count / 2 - 1, 2});
        for (int n : order) {
            SCOPED_TRACE(n);
            const Page *page = f.engine->page(n);
            ASSERT_NE(page, nullptr);
            ASSERT_EQ(drawn(*page), expected[size_t(n - 1)]);
            EXPECT_LE(f.engine->keptPageCount(), LayoutEngine::keptPages);
        }
        EXPECT_EQ(f.engine->pageCount(), count);
        EXPECT_EQ(f.engine->page(count + 1), nullptr);
    }
}

TEST(PagesLaidOutAgain, AWrittenOrPrintedReportKeepsNoPage)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("list.pdf");
    for (const ReportShape &shape : shapes) {
        SCOPED_TRACE(shape.name);
        ListFixture f;
        shape.build(f);
        // Two copies: the second reads every page again after the first let go of it.
        pdfdevice::writePages(*f.engine, file, "list", 1, 0, 2);
        EXPECT_EQ(f.engine->keptPageCount(), 0);
        EXPECT_TRUE(f.engine->isComplete());
        EXPECT_GT(QFileInfo(file).size(), 0);
    }

    // A printer draws each page through the painter, slower: a list a few pages longer
    // than the pages kept.
    ListFixture f;
    f.addRows(50 * (LayoutEngine::keptPages + 3));
    QFile::remove(file);
    {
        QPdfWriter printer(file);
        printPages(*f.engine, printer);
    }
    EXPECT_GT(f.engine->generatedPageCount(), LayoutEngine::keptPages);
    EXPECT_EQ(f.engine->keptPageCount(), 0);
    EXPECT_GT(QFileInfo(file).size(), 0);
}
