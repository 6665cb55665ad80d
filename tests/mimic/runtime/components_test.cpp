#include "mimic/points/timed_page_control.h"
#include "mimic/shell/settings_file.h"
#include "tests/gui/control.h"
#include "tests/mimic/fixtures/screen_fixture.h"
#include "tests/support/files.h"
#include "tests/support/test_clock.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

namespace telvo::mimic {
namespace {

using namespace std::chrono_literals;

TEST(Components, UnitsAreNamedAfterTheirUnit)
{
    const TRecordingHost host;
    TfrmRTForm screen;
    const std::pair<const char*, const char*> cases[] = {{"Pump Station 3", "PumpStation3"},
                                                         {"pump-station 3", "pumpstation31"},
                                                         {"7 Oaks", "_7Oaks"},
                                                         {"7 Oaks", "_7Oaks1"},
                                                         {"***", "_"},
                                                         {"", "_1"}};
    for (const auto& [description, name] : cases)
        EXPECT_EQ(AddUnit(screen, description, 1).Name(), name);
}

TEST(Components, ValuesOutsideTheirRangeBeepOrThrow)
{
    TRecordingHost host;
    TfrmRTForm screen;
    TTelvo& unit = AddUnit(screen, "North", 1);
    auto& shape = AddPoint<TDataPointShape>(screen, &unit, "O,0,1");
    unit.Set("ConnectOnTime", 5);
    unit.Set("ConnectOnTime", 0);
    unit.Set("ConnectOffTime", 0);
    shape.UAF.SetUAF("O,0,8");
    shape.Set("clickdelayms", 50);
    EXPECT_EQ(unit.ConnectOnTime(), 1min);
    EXPECT_EQ(unit.ConnectOffTime(), 0min);
    EXPECT_EQ(shape.UAF.UAF(), "O,0,1");
    EXPECT_EQ(shape.Get("ClickDelayMS"), Value(100));
    EXPECT_EQ(host.Beeps, 2);
    EXPECT_ANY_THROW(shape.Set("OnShape", 6));
    EXPECT_ANY_THROW(shape.Set("UAF.Telvo", static_cast<TComponent*>(&shape)));
    EXPECT_ANY_THROW(unit.Set("UnitStatus", 1));
}

TEST(Components, TimerAndCounterElementsSetTheirOwnBits)
{
    using enum UafSource;
    const std::pair<UafAddress, int> cases[] = {
        {{Counter, 3, 1}, 0}, {{Counter, 3, 2}, 1}, {{Counter, 3, 4}, 4}, {{Counter, 3, 5}, -1},
        {{Timer, 3, 1}, 2},   {{Timer, 3, 2}, 1},   {{Alarm, 1, 0}, 0},   {{LadderVariable, 1, 0}, -1}};
    for (const auto& [point, bit] : cases) {
        TLiveValueRec record;
        record.Store(point, 2.5);
        for (int index = 0; index < 5; ++index)
            EXPECT_EQ(record.bits[index], index == bit) << point.Text().toStdString();
    }
}

TEST(Components, ControlsFollowTheirParent)
{
    const TRecordingHost host;
    TfrmRTForm screen;
    screen.SetSize(400, 300);
    auto& bar = screen.Add<TPanel>();
    bar.SetAlign(TAlign::alTop);
    auto& group = screen.Add<TGroupBox>();
    group.SetAlign(TAlign::alClient);
    auto& corner = screen.Add<TShape>(&group);
    corner.SetBounds({300, 200, 40, 30});
    corner.Set("Anchors", TControl::akRight | TControl::akBottom);
    auto& label = screen.Add<TLabel>(&group);
    const int plainWidth = label.Width();

    screen.SetSize(500, 350);
    screen.SetColor(clAqua);
    screen.Font.SetSize(20);
    EXPECT_EQ(group.Bounds(), QRect(0, 41, 500, 309));
    EXPECT_EQ(corner.Bounds(), QRect(400, 250, 40, 30));
    EXPECT_EQ(label.Color(), clAqua);
    EXPECT_GT(label.Width(), plainWidth);
    EXPECT_EQ(screen.Widget().grab().toImage().pixelColor(420, 41 + 265), Qt::white);
}

TEST(Components, AHeldScreenOutlivesItsClose)
{
    const TRecordingHost host;
    auto screen = std::make_unique<TfrmRTForm>();
    const QPointer<TComponent> label = &screen->Add<TLabel>();
    {
        const THold hold(*label);
        TComponent::Discard(std::move(screen));
        test::PumpEvents();
        EXPECT_TRUE(label);
    }
    test::PumpEvents();
    EXPECT_FALSE(label);
}

TEST(Components, PagesTurnOnceAUnitIsOnline)
{
    struct THostWithUnit : TRecordingHost {
        bool IsAnyUnitOnline() const override { return ++looks > 1; }
        mutable int looks = 0;
    } host;
    TestClock clock;
    host.Options.designing = false;
    TfrmRTForm screen;
    auto& pages = screen.Add<TTimedPageControl>();
    auto& first = screen.Add<TTabSheet>(&pages);
    auto& second = screen.Add<TTabSheet>(&pages);
    screen.Add<TProgressBar>(&first).SetPosition(60);
    pages.SetActivePage(&second);
    pages.Set("TabInterval", 5);
    screen.Widget().show();

    clock.Advance(5s);
    ASSERT_TRUE(test::WaitFor([&] { return host.looks == 1; }));
    EXPECT_EQ(pages.ActivePage(), &second);
    for (const TTabSheet* next : {&first, &second, &first}) {
        clock.Advance(5s);
        ASSERT_TRUE(test::WaitFor([&] { return next->Widget().isVisible(); }));
    }
    EXPECT_FALSE(second.Widget().isVisible());
    test::SaveScreenshot(screen.Widget().grab().toImage(), "mimic-pages");
}

TEST(Settings, ATimeSliceOutOfRangeIsTheDefaultAndNeverWrittenBack)
{
    const std::pair<const char*, std::chrono::milliseconds> cases[] = {
        {"0", std::chrono::milliseconds(0)},       {"3000", std::chrono::milliseconds(3000)},
        {"5000", std::chrono::milliseconds(1000)}, {"-1", std::chrono::milliseconds(1000)},
        {"ten", std::chrono::milliseconds(1000)},
    };
    for (const auto& [text, slice] : cases) {
        const QByteArray ini = QByteArray("[MIMICRUN]\r\nTelvoTimeSlice=") + text + "\r\ndesigning=0\r\n";
        const Settings settings = ReadSettings(TIniDocument(ini));
        EXPECT_EQ(settings.timeSlice, slice) << text;
        EXPECT_FALSE(settings.designing);
    }
    test::SetSettings("Mimicrun", {{"TelvoTimeSlice", "5000"}});
    Settings settings;
    settings.logStatus = true;
    ASSERT_TRUE(WriteSettings(settings));
    const QByteArray written = test::ReadFile("telvo.ini");
    EXPECT_TRUE(written.contains("TelvoTimeSlice=5000")) << written.toStdString();
    EXPECT_TRUE(written.contains("LogStatus=1")) << written.toStdString();
}

} // namespace
} // namespace telvo::mimic
