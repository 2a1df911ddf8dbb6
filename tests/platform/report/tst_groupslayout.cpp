/*
 * Lays out lists broken into groups and checks which texts come out, in what order and on which
 * pages. Each test starts from a ListFixture, adds one group through addGroup, then the rows, and
 * then asks the engine for pages or texts. That first request runs the layout, so the group and
 * its footer handler must be in the report by then.
 */
#include "reportfixture.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace korax::report;
using namespace korax::report::test;

namespace {

// Groups of five rows on GRP, with a header showing the group and a footer that its
// before-print handler fills from the pipeline's current record.
void addGroup(ListFixture &f, bool keepTogether)
{
    Group group;
    group.name = "grp";
    group.breakField = "GRP";
    group.keepTogether = keepTogether;
    group.header.height = 6000;
    DBText head;
    head.name = "grpHead";
    head.field = "GRP";
    head.width = 20000;
    group.header.add(head);
    group.footer.height = 6000;
    Label foot;
    foot.name = "grpFoot";
    foot.width = 40000;
    group.footer.add(foot);
    f.report.groups.push_back(group);

    // The handler keeps a reference to the fixture's own report, so the fixture has to stay in
    // place while the engine lays out. groups[0] is the group just added only if the list was
    // empty before, so call this once per fixture.
    Report &report = f.report;
    report.groups[0].footer.beforePrint = [&report] {
        std::get<Label>(*report.findElement("grpFoot")).text =
            "fim " + report.pipeline->value("NAME").toString();
    };
}

} // namespace

// Twelve rows make the groups 1-5, 6-10 and 11-12, so the footers read "fim Row 5", "fim Row 10"
// and "fim Row 12". A footer filled after the pipeline had moved on would show Row 6 in place of
// Row 5.
TEST(GroupsLayout, FramesEachGroupWithHeaderAndFooterOnItsLastRecord)
{
    ListFixture f;
    addGroup(f, false);
    f.addRows(12);
    ASSERT_EQ(f.engine->pageCount(), 1);
    std::vector<QString> order;
    for (const TextItem *t : f.engine->page(1)->texts()) {
        if (t->elementName == "grpHead" || t->elementName == "grpFoot" || t->elementName == "name")
            order.push_back(t->text);
    }
    std::vector<QString> expected;
    for (int g = 0; g < 3; ++g) {
        expected.push_back(QString("G%1").arg(g));
        for (int r = g * 5 + 1; r <= std::min(12, g * 5 + 5); ++r)
            expected.push_back(QString("Row %1").arg(r));
        expected.push_back(QString("fim Row %1").arg(std::min(12, g * 5 + 5)));
    }
    EXPECT_EQ(order, expected);
}

TEST(GroupsLayout, KeepTogetherMovesAGroupThatWouldCrossAPageEnd)
{
    struct Case { bool keepTogether; bool expectSplitGroup; };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.keepTogether);
        ListFixture f;
        addGroup(f, c.keepTogether);
        f.addRows(200, 0.5);

        // Which pages each group's texts landed on.
        std::map<QString, std::set<int>> pagesOfGroup;
        int rows = 0;
        // Kept across pages because a split group prints no second header: its rows on the next
        // page still belong to the last header seen.
        QString current;
        const int count = f.engine->pageCount();
        for (int n = 1; n <= count; ++n) {
            for (const TextItem *t : f.engine->page(n)->texts()) {
                if (t->elementName == "grpHead")
                    current = t->text;
                if (t->elementName == "name")
                    ++rows;
                if (t->elementName == "grpHead" || t->elementName == "name"
                    || t->elementName == "grpFoot")
                    pagesOfGroup[current].insert(n);
            }
        }
        EXPECT_EQ(rows, 200);
        EXPECT_EQ(pagesOfGroup.size(), 40u);
        bool anySplit = false;
        for (const auto &[group, pages] : pagesOfGroup)
            anySplit |= pages.size() > 1;
        // The case without keepTogether proves that these 200 rows do put a group across a page
        // end; without it the first case could pass with nothing to move.
        EXPECT_EQ(anySplit, c.expectSplitGroup);
        // Groups moved to the next page are laid out again: nothing counted twice.
        const auto totals = findTexts(*f.engine, "total");
        ASSERT_EQ(totals.size(), 1u);
        EXPECT_EQ(totals[0].text, "100,00");
        // Every header is printed once.
        EXPECT_EQ(findTexts(*f.engine, "grpHead").size(), 40u);
    }
}

TEST(GroupsLayout, GroupTallerThanAPageIsSplitAfterAll)
{
    ListFixture f;
    addGroup(f, true);
    for (int i = 1; i <= 90; ++i)
        f.data.addRow({"ONE", QString("Row %1").arg(i), 1.0, QVariant()});
    f.data.addRow({"TWO", "Row 91", 1.0, QVariant()});
    const int count = f.engine->pageCount();
    EXPECT_GE(count, 2);
    const auto names = findTexts(*f.engine, "name");
    ASSERT_EQ(names.size(), 91u);
    // It does not fit behind the title, so it starts on page 2 and carries on to the
    // next pages instead of being moved again.
    EXPECT_EQ(names.front().page, 2);
    EXPECT_EQ(findTexts(*f.engine, "grpHead").front().page, 2);
    // Index 89 is Row 90, the last row of group ONE, so the tall group ends on a later page than
    // it started.
    EXPECT_GT(names[89].page, 2);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i].text, QString("Row %1").arg(i + 1));
    // One header for each group: the tall one does not repeat its header on the pages it continues
    // on.
    EXPECT_EQ(findTexts(*f.engine, "grpHead").size(), 2u);
    EXPECT_EQ(findTexts(*f.engine, "grpFoot").back().text, "fim Row 91");
}
