/*
 * Lays out a list whose group footer holds a second report in six columns, and checks where its
 * cells and rules land. The footer's handler fills the inner report's data source just before the
 * footer prints, so one child report serves each group in turn. Tests set labelsPerGroup and
 * showLabels before they first ask the engine for pages, since the handler reads both during
 * layout.
 */
#include "reportfixture.h"

#include <gtest/gtest.h>

using namespace korax::report;
using namespace korax::report::test;

namespace {

// Left edges in microns from the paper's edge, beginning at the left margin. Steps alternate
// between 32896 and 32895 through rounding, which is why they are listed: adding 32896 five times
// would end at 170830 instead of 170828.
const std::vector<Micron> columnStarts{6350, 39246, 72141, 105037, 137932, 170828};

// A label list in the group footer: six columns of box number and weight, a rule above
// (title) and one below (summary), re-opened for each group by the footer's handler.
struct LabelsFixture : ListFixture
{
    LabelsFixture()
    {
        child->page = report.page;
        // The child keeps a pointer to this fixture's data source and the handler below captures
        // this, so the fixture has to stay where it was built and not be copied.
        child->pipeline = &labels;
        child->columns = ColumnLayout{6, columnStarts, 32896};
        child->title.height = 529;
        Line above;
        above.name = "above";
        above.width = report.page.printableWidth();
        above.height = 529;
        child->title.add(above);
        child->detail.height = 3704;
        DBText box;
        box.name = "box";
        box.field = "NUMERO_CAIXA";
        box.left = 529;
        box.width = 19579;
        box.font.pointSize = 7;
        child->detail.add(box);
        DBText weight;
        weight.name = "weight";
        weight.field = "PESO";
        weight.displayFormat = "#,0.00";
        weight.alignment = Qt::AlignRight;
        weight.left = 20638;
        weight.width = 11113;
        weight.font.pointSize = 7;
        child->detail.add(weight);
        Line cellRule;
        cellRule.name = "cellRule";
        cellRule.position = LinePosition::Right;
        cellRule.left = 0;
        cellRule.width = 32279;
        cellRule.height = 3704;
        child->detail.add(cellRule);
        child->summary.height = 2646;
        Line below;
        below.name = "below";
        below.position = LinePosition::Bottom;
        below.width = report.page.printableWidth();
        below.height = 2646;
        child->summary.add(below);

        Group group;
        group.breakField = "GRP";
        group.keepTogether = true;
        // The sub-report starts at 265 and is 3704 high, so 265 + 3704 = 3969 holds a single row
        // of labels. With more rows the footer depends on stretch to grow.
        group.footer.height = 3969;
        group.footer.stretch = true;
        SubReport sub;
        sub.name = "sub";
        sub.top = 265;
        sub.width = report.page.printableWidth();
        sub.height = 3704;
        sub.report = child;
        group.footer.add(sub);
        report.groups.push_back(group);
        // push_back copied the group, so the handler is attached to the report's own copy.
        report.groups[0].footer.beforePrint = [this] {
            // Visibility is set on each run, in both directions, so a list hidden once comes back
            // when showLabels is true again.
            report.setElementVisible("sub", showLabels);
            if (!showLabels)
                return;
            // Without clearing, the labels of earlier groups would be printed again in this one.
            labels.clearRows();
            const QString grp = report.pipeline->value("GRP").toString();
            // Label 3 of group G0 becomes "G0-3" with weight 30, so text and weight both tell a
            // cell's place in the list.
            for (int i = 1; i <= labelsPerGroup; ++i)
                labels.addRow({QString("%1-%2").arg(grp).arg(i), 10.0 * i});
        };
    }

    TableDataSource labels{{{"NUMERO_CAIXA", FieldKind::Text}, {"PESO", FieldKind::Number}}};
    std::shared_ptr<Report> child = std::make_shared<Report>();
    bool showLabels = true;
    int labelsPerGroup = 7;
};

} // namespace

TEST(SubReportLayout, FillsColumnsLeftToRightAndRowByRow)
{
    struct Case { int labels; int rows; };
    // The rows are the labels divided by six, rounded up: 7 labels need 2 rows and 13 need 3. Six
    // labels fill one row exactly and must not open an empty second one.
    for (const Case c : {Case{7, 2}, Case{6, 1}, Case{13, 3}, Case{1, 1}}) {
        SCOPED_TRACE(c.labels);
        LabelsFixture f;
        f.labelsPerGroup = c.labels;
        f.addRows(5); // one group
        ASSERT_EQ(f.engine->pageCount(), 1);
        const Page &page = *f.engine->page(1);
        const auto boxes = page.texts("box");
        ASSERT_EQ(int(boxes.size()), c.labels);
        const Micron firstRowTop = boxes[0]->rect.top();
        for (int i = 0; i < c.labels; ++i) {
            EXPECT_EQ(boxes[size_t(i)]->text, QString("G0-%1").arg(i + 1));
            // The remainder picks the column and the quotient the row. The seventh label, i = 6,
            // is back in the first column at 6350 + 529 = 6879, one row of 3704 lower.
            EXPECT_EQ(boxes[size_t(i)]->rect.left(), columnStarts[size_t(i % 6)] + 529);
            EXPECT_EQ(boxes[size_t(i)]->rect.top(), firstRowTop + (i / 6) * 3704);
        }
        EXPECT_EQ(page.texts("weight")[0]->text, "10,00");
        EXPECT_EQ(page.texts("weight").back()->text, QString("%1,00").arg(10 * c.labels));

        // The rule above the list, then the rows, then the rule below.
        std::vector<const LineItem *> above, below;
        for (const Primitive &p : page.items) {
            if (const auto *l = std::get_if<LineItem>(&p)) {
                if (l->elementName == "above") above.push_back(l);
                if (l->elementName == "below") below.push_back(l);
            }
        }
        ASSERT_EQ(above.size(), 1u);
        ASSERT_EQ(below.size(), 1u);
        // The title is 529 high and its rule runs along its top, so the rule lies that far above
        // the first row.
        EXPECT_EQ(above[0]->from.y(), firstRowTop - 529);
        // This rule is at the bottom of the summary band, which follows the last row. With two
        // rows that is 2 * 3704 + 2646 = 10054 below the top of the first row.
        EXPECT_EQ(below[0]->from.y(), firstRowTop + c.rows * 3704 + 2646);
        // The summary pushes the report's summary band below the list.
        EXPECT_GT(page.texts("total")[0]->rect.top(), below[0]->from.y());
    }
}

TEST(SubReportLayout, HiddenListPrintsNothingAndTheFooterShrinks)
{
    LabelsFixture f;
    f.showLabels = false;
    f.addRows(10);
    const Page &page = *f.engine->page(1);
    EXPECT_TRUE(page.texts("box").empty());
    // The rules belong to the child's title, cells and summary, so hiding the sub-report has to
    // remove them along with the labels.
    for (const Primitive &p : page.items)
        EXPECT_FALSE(std::holds_alternative<LineItem>(p));
    // Product rows follow one another with no gap for the footer.
    const auto names = page.texts("name");
    // A group has five rows, so these two are the last row of the first group and the first of the
    // second. The footer lies between them and must have shrunk to nothing.
    EXPECT_EQ(names[5]->rect.top() - names[4]->rect.top(), ListFixture::detailHeight);
}

TEST(SubReportLayout, LongListContinuesOnTheNextPageBetweenRows)
{
    LabelsFixture f;
    f.labelsPerGroup = 6 * 80; // 80 rows: taller than a page
    f.addRows(5);
    const int count = f.engine->pageCount();
    ASSERT_GE(count, 2);
    const auto boxes = findTexts(*f.engine, "box");
    // All 6 * 80 labels are found across the pages, so none is lost or printed twice where the
    // list breaks.
    ASSERT_EQ(boxes.size(), 480u);
    const PageSetup &setup = f.report.page;
    // The lowest point rows may reach: the paper's height less its bottom margin and the page
    // footer.
    const Micron bodyBottom = setup.paperHeight - setup.marginBottom - ListFixture::footerHeight;
    for (size_t i = 0; i < boxes.size(); i += 6) {
        // A row is never cut: all six cells of it share a page and a top.
        for (size_t k = i; k < i + 6; ++k) {
            EXPECT_EQ(boxes[k].page, boxes[i].page);
            EXPECT_EQ(boxes[k].rect.top(), boxes[i].rect.top());
        }
        EXPECT_LE(boxes[i].rect.top() + 3704, bodyBottom);
    }
}
