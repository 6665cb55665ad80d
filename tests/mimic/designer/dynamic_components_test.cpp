#include "mimic/dynamic/dynamic_components.h"

#include "mimic/designer/design_rules.h"
#include "mimic/file/filer.h"
#include "mimic/inspector/property_rows.h"
#include "mimic/inspector/standard_editors.h"
#include "tests/mimic/fixtures/screen_fixture.h"

#include <gtest/gtest.h>

namespace telvo::mimic {
namespace {

using enum TDynPropertyType;
using enum TTriggerType;

class Dynamic : public testing::Test {
protected:
    static void Bind(TDynLink& link, TComponent& target, TDynPropertyType type, const QString& name)
    {
        link.SetTarget(&target);
        link.Main.SetPropType(type);
        link.Main.PropName = name;
    }

    TRecordingHost host;
    TfrmRTForm screen;
    TShape& shape = screen.Add<TShape>();
    TLabel& label = screen.Add<TLabel>();
};

TEST_F(Dynamic, ALiveValueReachesEveryKindOfProperty)
{
    const struct {
        TDynPropertyType type;
        const char* property;
        double live;
        Value expected;
    } cases[] = {
        {dpInteger, "Width", 120.5, 120},      {dpInteger, "Width", 121.5, 122},
        {dpInteger, "Visible", 0, false},      {dpInteger, "OnShape", 4, 4},
        {dpInteger, "OnShape", 99, 4},         {dpFloat, "ThresholdValue", 2.504, 2.5},
        {dpFloat, "ThresholdValue", NAN, 0.0}, {dpString, "Hint", 7, QString("7.00")},
        {dpString, "Width", 7, 122},
    };
    auto& target = screen.Add<TDataPointShape>();
    auto& comp = screen.Add<TDynComp>();
    for (const auto& [type, property, live, expected] : cases) {
        Bind(comp.Link, target, type, property);
        comp.UpdateRTData({.values = {live}});
        EXPECT_EQ(target.Get(property), expected) << property << ' ' << live;
    }
}

TEST_F(Dynamic, AnAlertWritesOnTheTicksThatItsDelayAndTriggerGive)
{
    const struct {
        TTriggerType trigger;
        int delay;
        int countdown;
        std::string above;
        std::string written;
    } cases[] = {
        {ttInterval, 3, 0, "1111111", "1001001"},
        {ttInterval, 0, 0, "1101", "1101"},
        {ttOneShot, 1, 0, "111011", "100010"},
        {ttOneShot, 3, 3, "110011", "000010"},
    };
    TDynLink output(dpInteger);
    Bind(output, shape, dpInteger, "Width");
    output.Main.PropValue = "10";
    for (const auto& [type, delay, countdown, above, expected] : cases) {
        AlertTrigger trigger{10, TThresholdType::ttGT, delay, type, countdown};
        std::string written;
        for (const char input : above) {
            shape.SetSize(50, 50);
            trigger.Tick(input == '1' ? 11 : 10, output);
            written += shape.Width() == 10 ? '1' : '0';
        }
        EXPECT_EQ(written, expected);
    }

    Bind(output, screen.Add<TDataPointShape>(), dpFloat, "ThresholdValue");
    output.Main.PropValue = "high";
    EXPECT_THROW(AlertTrigger{}.Tick(-1, output), Exception);
}

TEST_F(Dynamic, ABindingFollowsItsTargetSurvivesTheFileAndEndsWithTheTarget)
{
    auto& panel = screen.Add<TPanel>();
    auto& inner = screen.Add<TShape>(&panel);
    auto& alert = screen.Add<TDynAlert>();
    Bind(alert.Input, label, dpString, "Caption");
    alert.Input.SetTarget(&inner);
    EXPECT_FALSE(alert.Input.Main.IsBound());
    Bind(alert.Output, shape, dpInteger, "Width");
    alert.Output.SetTarget(&inner);
    EXPECT_TRUE(alert.Output.Main.IsBound());

    auto& comp = screen.Add<TDynComp>();
    Bind(comp.Link, shape, dpInteger, "Width");
    TfrmRTForm reread;
    Populate(reread, Describe(screen)).OrThrow();
    EXPECT_EQ(Describe(reread), Describe(screen));
    EXPECT_TRUE(reread.ComponentsOf<TDynComp>().front()->Link.Main.IsBound());

    DeleteComponent(panel);
    EXPECT_EQ(alert.Input.Main.PropName, "None");
    EXPECT_EQ(alert.Output.Main.PropName, "None");
    EXPECT_EQ(comp.Link.Main.PropName, "Width");
}

TEST_F(Dynamic, TheInspectorOffersTheTargetsPropertiesOfTheChosenKind)
{
    RegisterStandardEditors();
    const Selection selection{&screen.Add<TDynLabel>()};
    const auto row = [&](const QString& key) {
        const std::vector<PropertyRow> rows = RowsOf(selection);
        const auto found = std::ranges::find(rows, key, &PropertyRow::key);
        return found == rows.end() ? PropertyRow{} : *found;
    };
    EXPECT_EQ(row("DynComponent").choices, QStringList({"Shape1", "Label1", "DynLabel1"}));
    EXPECT_EQ(row("DynProperty").choices, QStringList());
    EXPECT_EQ(row("DynPropertyIndex").key, "");

    AcceptText(selection, row("DynComponent"), "Label1");
    AcceptText(selection, row("DynProperty.PropType"), "dpString");
    EXPECT_EQ(row("DynProperty").choices, QStringList({"Name", "Hint", "Caption"}));
    AcceptText(selection, row("DynProperty"), "Caption");
    AcceptText(selection, row("DynProperty"), "Width");
    AcceptText(selection, row("DynProperty.PropType"), "dpString");
    EXPECT_EQ(row("DynProperty").text, "Caption");
    AcceptText(selection, row("DynProperty.PropType"), "dpInteger");
    EXPECT_EQ(row("DynProperty").text, "None");
}

} // namespace
} // namespace telvo::mimic
