#include "tests/datalib/choosers.h"
#include "tests/datalib/publishing.h"
#include "tests/gui/driver.h"
#include "tests/support/wait.h"

#include <QGuiApplication>
#include <QScreen>

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

class PointChooser : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PublishUnit(12)); }

    /// What the chooser offers, after which OK without a selection gives no name.
    QStringList Offer(UafSelectFilter filter)
    {
        QStringList offer;
        gui.When("Select Data Point", [&](const TControl& chooser) {
            offer = OfferOf(chooser);
            chooser["OK"].Click();
        });
        EXPECT_EQ(SelectUAF_Filter(12, filter), "");
        return offer;
    }

    TGui gui;
};

TEST_F(PointChooser, ListsWhatTheFilterSelects)
{
    using namespace uaf_filter;
    const std::pair<UafSelectFilter, QStringList> cases[] = {
        {18, CoilsOffer},
        {0x12453, ContactsOffer},
        {0x3EC,
         {"Timers 320 T,0,0..T,63,4", "Counters 448 N,0,0..N,63,6", "Ladder Variables 128 V,0,0..V,127,0",
          "C Variables 1024 C,0,0..C,1023,0", "Gas Flow 96 G,0,0..G,3,23", "Alarms 64 A,0,0..A,63,0",
          "Diagnostics 132 D,0,0..D,15,6"}},
        {0x3FC0C, {"Timers 64 T,0..T,63", "Counters 64 N,0..N,63", "Gas Flow 8 G,0,0..G,3,6"}},
        {TimerFlags | TimerNumbers | CounterFlags | CounterNumbers | GasFlow | GasFlowElement6,
         {"Timers 192 T,0,0..T,63,2", "Counters 320 N,0,0..N,63,4", "Gas Flow 96 G,0,0..G,3,23"}},
        {Timers | TimerNumbers | Counters | CounterNumbers, {"Timers 128 T,0,3..T,63,4", "Counters 128 N,0,5..N,63,6"}},
        {0, {}},
    };
    for (const auto& [filter, offer] : cases)
        EXPECT_EQ(Offer(filter), offer) << std::hex << filter;
}

TEST_F(PointChooser, OnlyOKGivesTheNameButTheIndexComesAnyway)
{
    for (const auto& [button, expected] : {std::pair{"OK", "O,0,1"}, {"Cancel", ""}}) {
        gui.When("Select Data Point", [name = button](const TControl& chooser) {
            chooser["cboSource"].Pick("Outputs");
            chooser["lstAvail"].ClickItem("O,0,1: Output 0.1");
            chooser.Screenshot("select_point");
            chooser[name].Click();
        });
        QString name = "old";
        EXPECT_EQ(SelectUAF_Index(12, name), 17);
        EXPECT_EQ(name, expected);
    }
}

TEST_F(PointChooser, ADoubleClickChoosesEvenAfterTheTableWasClosed)
{
    gui.When("Select Data Point", [](const TControl& chooser) {
        RemoveUAFMap(12);
        chooser["cboSource"].Pick("Alarms");
        chooser["lstAvail"].ClickItem("A,2,0: Alarm 2.0", {.twice = true});
    });
    EXPECT_EQ(SelectUAF(12), "A,2,0");
}

TEST_F(PointChooser, OpensWithItsFrameCentredInTheAvailableArea)
{
    gui.When("Select Data Point", [](const TControl& chooser) {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(WaitFor([&] {
            const QPoint off = chooser.Property("frameGeometry").toRect().center() - area.center();
            return std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
        })) << testing::PrintToString(chooser.Property("frameGeometry").toRect());
        chooser["Cancel"].Click();
    });
    EXPECT_EQ(SelectUAF(12), "");
}

TEST_F(PointChooser, SaysSoWhenTheTableIsNotOpen)
{
    QString name;
    gui.Answer("Unit Not Connected.");
    EXPECT_EQ(SelectUAF_Index(13, name), 0);
    EXPECT_EQ(name, "I,0,0");
    gui.Answer("Unit Not Connected.");
    EXPECT_EQ(SelectUAF(13), "");
}

TEST(DataLibrary, TestItShowsAMessageBox)
{
    TGui gui;
    gui.Answer("test");
    TestIt();
}

} // namespace
} // namespace telvo::test
