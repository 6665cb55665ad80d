#include "datalib/telvo_lib.h"
#include "mimic/live/live_engine.h"
#include "tests/mimic/fixtures/screen_fixture.h"
#include "tests/rig/data_server/data_server.h"
#include "tests/support/test_clock.h"
#include "tests/support/wait.h"

#include <QTest>

#include <gmock/gmock.h>

namespace telvo::mimic {
namespace {

using namespace std::chrono_literals;
using enum TConnectType;
using enum TUnitStatus;
using test::WaitFor;

class LiveEngine : public testing::Test, public TRecordingHost {
protected:
    LiveEngine()
    {
        server.HangUpUnusedUnits();
        ServerConnected = InitializeDLL(window.Handle());
    }
    ~LiveEngine() override
    {
        deaf = false;
        engine.Stop();
    }

    WindowHandle MainWindow() const override { return window.Handle(); }
    bool Start() { return engine.Start(screen, "Plant"); }

    void Deliver(int unit, const QString& point, float value)
    {
        const int before = values;
        server.Store(unit, point, value);
        ASSERT_TRUE(WaitFor([&] { return values > before; }));
        engine.ApplyLiveValues();
    }

    QStringList Asked(const QString& verb)
    {
        test::PumpEvents();
        return server.Requests().filter(verb + ' ');
    }

    /// Lets modem ticks pass until the unit has that status, and returns the time since the test began.
    std::chrono::milliseconds TickUntil(const TTelvo& unit, TUnitStatus status)
    {
        for (int tick = 0; tick < 200 && unit.UnitStatus != status; ++tick) {
            clock.Advance(10s);
            // A tick that comes late counts all the time since the last, so none need be waited for.
            (void)WaitFor([&] { return unit.UnitStatus == status; }, 20ms);
            EXPECT_TRUE(server.Subscribed(1).isEmpty() || server.Subscribed(2).isEmpty()) << "two calls at once";
        }
        EXPECT_EQ(unit.UnitStatus, status);
        return Clock::Since(start);
    }

    TestClock clock;
    const Instant start = Clock::Now();
    rig::TDataServer server{1, 2, 3, 4};
    /// Loses the manager's answers.
    bool deaf = false;
    int values = 0;
    TMessageWindow window{[this](const Message& message) {
        if (message.number == GetNewUAFValueID()) {
            engine.MimicrunUAFUpdate(int(message.wParam), int(message.lParam));
            ++values;
        } else if (message.number == GetUnitStatusID() && !deaf) {
            engine.UnitStatusChanged(int(message.wParam), TUnitStatus(message.lParam));
        }
    }};
    TfrmRTForm screen;
    TLiveEngine engine;
};

TEST_F(LiveEngine, SaysWhyAScreenCannotRun)
{
    TTelvo& unit = AddUnit(screen, "North", 1, ctOffLine);
    EXPECT_FALSE(Start());
    unit.SetConnectType(ctRadio);
    AddPoint<TDataPointLabel>(screen, nullptr, "I,0,0");
    EXPECT_FALSE(Start());
    AddPoint(screen, &unit, "I,0,0");
    EXPECT_FALSE(Start());
    EXPECT_EQ(Messages, QStringList({"Can't Run <Plant>, no Telvo units defined",
                                     "Can't Run <Plant>, Telvo unit <North> has no UAF's defined",
                                     "Can't Run <Plant>, <DataPointLabel1> Datapoint not defined"}));
    EXPECT_EQ(unit.UnitStatus, usDisconnected);
    EXPECT_EQ(Asked("add"), QStringList());
}

TEST_F(LiveEngine, SubscribesEachPointOnceAndFeedsEveryComponentOfIt)
{
    TTelvo& radio = AddUnit(screen, "Far", 2, ctRadio);
    TTelvo& local = AddUnit(screen, "Near", 1);
    auto& value = AddPoint(screen, &local, "i, 0 ,$F");
    auto& lamp = AddPoint<TDataPointShape>(screen, &local, "I,0,15");
    lamp.Set("ThresholdType", int(TThresholdType::ttGE));
    lamp.Set("ThresholdValue", 5.0);
    auto& other = AddPoint(screen, &radio, "I,0,15");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Asked("add"), QStringList({"add 1 I,0,15", "add 2 I,0,15"}));

    Deliver(1, "I,0,15", 5);
    EXPECT_EQ(value.Caption(), "5.00");
    EXPECT_EQ(other.Caption(), "0.00");
    EXPECT_EQ(lamp.Brush.Color, clGreen);
    Deliver(1, "I,0,15", 4.999f);
    EXPECT_EQ(lamp.Brush.Color, clRed);

    // A second user of the unit comes and goes, and the table stays.
    TfrmRTForm draft;
    TTelvo& twin = AddUnit(draft, "Near", 1);
    twin.SetActive(true);
    twin.SetActive(false);
    Deliver(1, "I,0,15", 7);
    EXPECT_EQ(value.Caption(), "7.00");

    clock.Advance(3s);
    EXPECT_TRUE(WaitFor([&] { return local.Counts.OnlineTime == 3s; }));
    engine.Stop();
    EXPECT_EQ(Asked("remove"), QStringList({"remove 2 I,0,15", "remove 1 I,0,15"}));
    EXPECT_EQ(local.Counts.TotalDisconnects, 1);
    EXPECT_TRUE(local.Active());
}

TEST_F(LiveEngine, AFailedConnectLeavesNoSubscriptionAndARestartWorks)
{
    server.AddUnit(1, false);
    TTelvo& unit = AddUnit(screen, "North", 1);
    AddPoint(screen, &unit, "V,3,0");
    ASSERT_TRUE(Start());
    EXPECT_TRUE(WaitFor([&] { return server.Subscribed(1).isEmpty(); }));
    test::PumpEvents();
    EXPECT_EQ(unit.UnitStatus, usAbort);
    EXPECT_FALSE(unit.Active());
    engine.Stop();

    server.AddUnit(1);
    deaf = true;
    clock.SetSpeed(1000);
    Options.timeSlice = 1s;
    ASSERT_TRUE(Start());
    Options.timeSlice = {};
    clock.SetSpeed(0);
    EXPECT_TRUE(WaitFor([&] { return server.Subscribed(1).isEmpty(); }));
    EXPECT_FALSE(unit.Active());
    engine.Stop();
    test::PumpEvents();

    deaf = false;
    ASSERT_TRUE(Start());
    EXPECT_EQ(unit.UnitStatus, usConnected);
}

TEST_F(LiveEngine, AStopInsideTheStartEndsIt)
{
    AddPoint(screen, &AddUnit(screen, "North", 1), "V,3,0");
    AddPoint(screen, &AddUnit(screen, "South", 2), "V,3,0");
    deaf = true;
    Timer::SingleShot(0ms, &screen, [&] { engine.Stop(); });
    EXPECT_FALSE(Start());
    EXPECT_EQ(Asked("add"), QStringList{"add 1 V,3,0"});
    EXPECT_EQ(Asked("remove"), QStringList{"remove 1 V,3,0"});
    EXPECT_FALSE(engine.LiveScreen());
}

TEST_F(LiveEngine, ModemUnitsTakeTurnsAndAQueuedForceIsWrittenOnce)
{
    TTelvo& first = AddUnit(screen, "A", 1, ctModem);
    TTelvo& second = AddUnit(screen, "B", 2, ctModem);
    first.Set("ConnectOffTime", 2);
    second.Set("ConnectOffTime", 0);
    AddPoint(screen, &first, "V,1,0");
    auto& output = AddPoint(screen, &second, "O,0,2");
    ASSERT_TRUE(Start());
    output.SetValue(3);
    output.SetValue(1);

    TickUntil(first, usConnected);
    EXPECT_GE(TickUntil(first, usDisconnected), 1min);
    EXPECT_EQ(Asked("force"), QStringList());
    EXPECT_GE(TickUntil(second, usConnected), 3min);

    engine.Nudge(first);
    TickUntil(first, usConnected);
    engine.Nudge(second);
    TickUntil(second, usConnected);
    EXPECT_EQ(Asked("force"), QStringList{"force 2 O,0,2 1"});
}

TEST_F(LiveEngine, AModemUnitThatNeverAnswersIsGivenUpAndTriedAgain)
{
    TTelvo& unit = AddUnit(screen, "A", 1, ctModem);
    AddPoint(screen, &unit, "V,1,0");
    deaf = true;
    ASSERT_TRUE(Start());
    TickUntil(unit, usWaitForConnect);
    EXPECT_GE(TickUntil(unit, usDisconnected), 10min);
    EXPECT_EQ(StatusText(), "<A> timed out waiting for connect");
    EXPECT_EQ(Asked("remove").size(), 1);
    deaf = false;
    TickUntil(unit, usConnected);
}

TEST_F(LiveEngine, AShapeSwitchesItsOutput)
{
    TTelvo& unit = AddUnit(screen, "North", 1);
    auto& shape = AddPoint<TDataPointShape>(screen, &unit, "O,0,1");
    shape.Set("ThresholdType", int(TThresholdType::ttGT));
    ASSERT_TRUE(Start());
    const auto passClickDelay = [&] {
        clock.Advance(750ms);
        EXPECT_TRUE(WaitFor([&] { return !shape.findChild<Timer*>()->IsActive(); }));
    };

    QTest::mouseClick(&shape.Widget(), Qt::LeftButton);
    QTest::mouseClick(&shape.Widget(), Qt::LeftButton);
    EXPECT_EQ(Asked("force"), QStringList{"force 1 O,0,1 1"});
    Deliver(1, "O,0,1", 0);
    EXPECT_FALSE(shape.State());

    passClickDelay();
    shape.Set("Momentary", true);
    QTest::mousePress(&shape.Widget(), Qt::LeftButton);
    Deliver(1, "O,0,1", 0);
    EXPECT_TRUE(shape.State());
    QTest::mouseRelease(&shape.Widget(), Qt::LeftButton);
    EXPECT_EQ(Asked("force").mid(1), QStringList({"force 1 O,0,1 1", "force 1 O,0,1 0"}));

    passClickDelay();
    unit.SetUnitIndex(9);
    QTest::mouseClick(&shape.Widget(), Qt::LeftButton);
    EXPECT_EQ(Messages, QStringList{"Could not toggle O,0,1 to 1.00"});
    EXPECT_FALSE(shape.State());
    unit.SetUnitIndex(1);
}

} // namespace
} // namespace telvo::mimic
