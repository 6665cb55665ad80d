#include "tests/gui/driver.h"
#include "tests/support/wait.h"
#include "tests/viewers/site/site.h"
#include "viewers/chart/chart_view.h"
#include "viewers/shell/controls.h"
#include "viewers/shell/result_grid.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

using namespace chart;
using namespace viewers;

TEST(Chart, ThinningKeepsPeaksAndTheNeighboursBeyondTheEdges)
{
    std::vector<Sample> samples;
    for (int k = 0; k < 10'000; ++k)
        samples.push_back({1.0 * k, k == 4321 ? 99.0 : k % 7});
    const std::vector<Sample> kept = Thinned(samples, {1000, 9000}, 50);
    EXPECT_LE(kept.size(), 4U * 52);
    EXPECT_THAT(kept, testing::Contains(samples[4321]));
    EXPECT_EQ(kept.front().time, 999);
    EXPECT_EQ(kept.back().time, 9001);
}

TEST(Chart, ScrollingInvertsThePositionAndKeepsTheSpan)
{
    TChart chart({.data = {.times = {100, 200}, .values = {-10, 10}}});
    chart.ZoomPercent(125);
    EXPECT_EQ(chart.ScrollPosition(Qt::Horizontal), 25);
    chart.ScrollTo(Qt::Vertical, 50);
    EXPECT_EQ(chart.Scene().values, (Range{0, 10}));
    EXPECT_EQ(chart.ScrollPosition(Qt::Vertical), 50);
}

TEST(ChoiceList, KeepsEarlierChoicesAtTheLimitAndTellsNamesakesApart)
{
    TGui gui;
    TChoiceList list(2);
    const std::vector<int> records{0, 1, 2, 3};
    for (const int record : records)
        list.AddLine(QString("DCAA"[record]), record);
    list.show();
    const TControl control = gui["TChoiceList"];
    control.ClickItem("D");
    for (const int row : {2, 0})
        control.ClickCell(row, 0, {.modifiers = Qt::ControlModifier});
    EXPECT_THAT(list.Chosen(records), testing::ElementsAre(0, 1));
    EXPECT_EQ(list.selectedItems().size(), 2);
    control.ClickItem("D", {.twice = true});
    EXPECT_THAT(list.Chosen(records), testing::ElementsAre(2, 3));
}

TEST(ResultGrid, FollowsItsKeysAndRenewsALiveResultAfterAMove)
{
    TGui gui;
    AddUnit(1, "North");
    AddDataLog(1, {"Level"}, 100);
    const auto query = [folder = ReadDatabaseLocation().folder](std::stop_token) {
        return TFolderQuery::Run(folder, "SELECT * FROM DATALOG_1");
    };
    QWidget area;
    area.setObjectName("area");
    area.resize(600, 400);
    auto* grid = new TResultGrid(true, area);
    area.show();
    grid->ShowResult({*query({})}, query);
    TTable::Open(SiteTable("DATALOG_1"))->Update({FirstReading, 1}, {{"READING", 7.5}}).OrThrow();

    const std::pair<const char*, int> steps[] = {
        {"End Down", 100}, {"PgUp PgDown", 90}, {"Up PgDown", 99}, {"Home PgUp Up Tab", 1}, {"Ctrl+Down Shift+Up", 2}};
    for (const auto& [keys, record] : steps) {
        gui["area"]["grdResults"].Press(keys);
        EXPECT_EQ(grid->currentIndex().row() + 1, record) << keys;
    }
    EXPECT_EQ(grid->height(), 390);
    EXPECT_TRUE(WaitFor([&] { return grid->model()->index(0, 2).data() == "7.5"; }));
    EXPECT_EQ(grid->currentIndex().row(), 1);
}

} // namespace
} // namespace telvo::test
