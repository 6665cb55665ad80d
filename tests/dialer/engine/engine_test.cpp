#include "common/schemas/event_schema.h"
#include "dialer/engine/alarms.h"
#include "dialer/server/dialer_object.h"
#include "platform/core/files.h"
#include "tests/dialer/fixtures/sample_alarms.h"
#include "tests/rig/line/fake_line.h"
#include "tests/support/files.h"
#include "tests/support/test_clock.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

namespace telvo::dialer {
namespace {

using namespace std::chrono_literals;
using test::EventCodesOf;
using test::Inform;
using test::UntilAck;
using test::WaitFor;
using testing::ElementsAre;

/// Takes the caller's word for it at the first step.
struct TTrustingMenu : IVoiceMenu {
    explicit TTrustingMenu(TCallContext& context) : context(context) {}
    void AnnounceAlarm() override {}
    void BeginCall() override { inbound = false; }
    void BeginCallBack() override { inbound = true; }
    void VoiceMenuStep() override
    {
        inbound ? context.ReportAnswer(as_Acked, ps_Hangup) : context.Report(as_NotAcked, ps_Hangup);
    }

    TCallContext& context;
    bool inbound = false;
};

/// The engine on a fast clock, with a modem that replies at once.
class Engine : public testing::Test, public IOperator {
protected:
    Engine()
    {
        QObject::connect(&log, &TDialerLog::LineForWindow, [this](const QString& text) { logged += text + '\n'; });
        line.SetPeer({.onBytes = [this](const QByteArray& bytes) { Hear(bytes); }});
        engine.Port().Build();
        engine.IniUnit(test::SampleUnit, {}, test::SampleUnitFolder());
        clock.SetSpeed(30);
    }

    void Hear(const QByteArray& bytes)
    {
        heard += bytes;
        if (!heard.endsWith('\r'))
            return;
        const QByteArray command = std::exchange(heard, {}).trimmed();
        commands += command;
        QByteArray reply = command.isEmpty() ? "NO CARRIER" : "OK";
        if (command.startsWith("ATD"))
            reply = dialReplies.isEmpty() ? QByteArray() : dialReplies.takeFirst();
        if (!mute)
            line.Receive("\r\n" + reply + "\r\n");
    }

    bool Ask(const QString& question) override
    {
        shown += question;
        return true;
    }
    void Alert(const QString& text) override { shown += text; }
    void EndProgram(const QString& reason) override
    {
        shown += reason;
        engine.BeginShutdown();
    }

    int Add(int maxCalls, const TDestinations& to)
    {
        return dialer.AddAlarm(test::SampleAlarm(maxCalls), EncodeDestinations(to));
    }
    bool Reaches(int id, AlarmStatus status)
    {
        return WaitFor([&] { return engine.Que().GetStatus(id) == status; });
    }
    /// Runs `action` once, as soon as a dial is out, and so perhaps within a tick's wait.
    void WhenDialing(std::function<void()> action)
    {
        QObject::connect(&watch, &Timer::Fired, [this, action] {
            if (engine.Port().State() == ps_Dialing) {
                watch.Stop();
                action();
            }
        });
        watch.Start(100ms);
    }

    TestClock clock;
    rig::TFakeLine line;
    DialerSettings settings{.port = {.connectTimeout = 10s, .connectedTimeout = 15s, .comPort = 1}};
    TDialerLog log;
    QString logged;
    TAlarms engine{line, settings, log, *this};
    TClientList clients{log};
    TTelvoDialer dialer{engine, clients, log};
    Timer watch;

    QByteArray heard;
    QByteArrayList commands;
    QByteArrayList dialReplies;
    bool mute = false;
    QStringList shown;
};

TEST_F(Engine, RefusesBadArgumentsWithTheirReason)
{
    const std::pair<std::function<void(AlarmDetails&, TDestinationsWC&)>, const char*> cases[] = {
        {[](auto& alarm, auto&) { alarm.alarmUafNum = 64; }, "bad AlarmUAFNum"},
        {[](auto& alarm, auto&) { alarm.alarmCondition = AlarmCondition(4); }, "bad Alarm condidtion: 4"},
        {[](auto& alarm, auto&) { alarm.ackCode.clear(); }, "bad AckCode"},
        {[](auto&, auto& list) { list.count = 65; }, "bad DestCount"},
        {[](auto&, auto& list) { list.count = 2; }, "DecodeDestinations() failed"},
        {[this](auto&, auto&) { engine.SetRunning(false); }, "Alarms not running"}};
    for (const auto& [spoil, reason] : cases) {
        AlarmDetails alarm = test::SampleAlarm();
        TDestinationsWC list = EncodeDestinations({Inform(dt_NumPg, "1")});
        spoil(alarm, list);
        EXPECT_EQ(dialer.AddAlarm(alarm, list), NoAlarm);
        EXPECT_TRUE(logged.endsWith(QString("AddAlarm() exception: <%1>\n").arg(reason))) << reason;
    }
    EXPECT_EQ(dialer.TotalCount(), -1);
    EXPECT_FALSE(dialer.IniUnit(1, {}, "no such folder"));
    EXPECT_TRUE(dialer.Running());

    StatusReport report{5, "Oil", ac_TooLow, "72 deg. f", "Mill", "", 1, 1200, "3", "", "9,555", "1"};
    EXPECT_EQ(dialer.AddStatus(report), NoAlarm);
    report.dialType = "5";
    ASSERT_EQ(dialer.AddStatus(report), 1);
    EXPECT_EQ(engine.Que().FindAlarm(1)->alarm.ioValue, "72 Degrees Fahren");
}

TEST_F(Engine, AUnitWhoseEventTableCannotBeMadeIsStillCalledFor)
{
    const QString folder = test::HomePath("Unit13");
    MakeFolder(folder).OrThrow();
    const test::TUnwritableFolder unwritable(folder);
    logged.clear();
    EXPECT_TRUE(dialer.IniUnit(test::SampleUnit, {}, folder));
    EXPECT_TRUE(logged.contains(EventTablePath(folder) + ": ")) << logged.toStdString();
    ASSERT_TRUE(Reaches(Add(1, {Inform(dt_NumPg, "555")}), as_SelfAcked));
    EXPECT_TRUE(std::ranges::any_of(commands, [](const QByteArray& command) { return command.startsWith("ATDT555"); }))
        << logged.toStdString();
    EXPECT_TRUE(logged.contains("Message delivered"));
}

TEST_F(Engine, BusyAndUnansweredDestinationsRotateAndRunOut)
{
    dialReplies = {"BUSY", "", "BUSY\r\nBUSY", "NO DIALTONE"};
    const int id = Add(2, {UntilAck(dt_AlphaNumPg, "111A7"), Inform(dt_AlphaNumPg, "222;^MATZ")});
    ASSERT_TRUE(Reaches(id, as_SelfAcked));
    EXPECT_THAT(EventCodesOf(id), ElementsAre(14, 16, 25, 15, 17, 14, 16, 25, 15, 33, 25, 9));
    commands.removeIf([](const QByteArray& command) { return !command.startsWith("ATD"); });
    EXPECT_THAT(commands, ElementsAre("ATDT111", "ATDT222", "ATDT111", "ATDT222"));
}

TEST_F(Engine, WhatThePortCannotCallIsNotDeliveredAndHoldsNothingUp)
{
    settings.port.comPort = 0;
    const int id = Add(1, {Inform(dt_Trap, "1"), Inform(dt_None, "2"), UntilAck(dt_NumPg, "3", 600)});
    ASSERT_TRUE(Reaches(id, as_SelfAcked));
    EXPECT_THAT(EventCodesOf(id), ElementsAre(9));
    EXPECT_TRUE(commands.isEmpty() && shown.isEmpty());
}

TEST_F(Engine, ANumericPageThatRunsOutIsDeliveredUnlessTheModemIsDead)
{
    ASSERT_TRUE(Reaches(Add(1, {Inform(dt_NumPg, "555")}), as_SelfAcked));
    EXPECT_THAT(EventCodesOf(1), ElementsAre(15, 22, 24, 9));
    mute = true;
    ASSERT_TRUE(Reaches(Add(1, {Inform(dt_NumPg, "555")}), as_SelfAcked));
    EXPECT_THAT(EventCodesOf(2), ElementsAre(15, 22, 9));
}

TEST_F(Engine, APageThatNoServiceTookIsNotDeliveredAndHoldsNothingUp)
{
    dialReplies = {"VOICE", "OK", "NO ANSWER"};
    const int id = Add(1, {Inform(dt_AlphaNumPg, "111A7"), Inform(dt_AlphaNumPg, "222A7"), Inform(dt_NumPg, "333")});
    ASSERT_TRUE(Reaches(id, as_SelfAcked));
    EXPECT_THAT(EventCodesOf(id), ElementsAre(15, 25, 15, 25, 15, 22, 17, 9));
}

TEST_F(Engine, ASilentPagingServiceGetsThreeTries)
{
    settings.port.connectedTimeout = 300s;
    dialReplies = {"CONNECT 1200"};
    line.SetPeer(
        {.onBytes = [this](const QByteArray& bytes) { bytes == "\x8D" ? commands.append("CR") : Hear(bytes); }});
    ASSERT_TRUE(Reaches(Add(1, {Inform(dt_AlphaNumPg, "555A1")}), as_SelfAcked));
    EXPECT_THAT(EventCodesOf(1), ElementsAre(15, 23, 25, 9));
    EXPECT_EQ(commands.count("CR"), 3);
}

TEST_F(Engine, ZonesSentDuringACallApplyAfterItOldestFirst)
{
    const auto allWeek = [](std::uint16_t cells) {
        return EncodeCallBlocks(BuildCallZonesList(8, 17, cells, cells, cells));
    };
    WhenDialing([&] {
        EXPECT_TRUE(dialer.IniUnit(test::SampleUnit, allWeek(0), test::SampleUnitFolder()));
        EXPECT_TRUE(dialer.IniUnit(test::SampleUnit, allWeek(0xFFFF), test::SampleUnitFolder()));
        EXPECT_EQ(engine.Units().Zones().FindUnitZones(test::SampleUnit), nullptr);
    });
    Destination zoneOne = UntilAck(dt_AlphaNumPg, "555A1");
    zoneOne.zones = ZoneBit(1);
    ASSERT_TRUE(Reaches(Add(3, {zoneOne}), as_Acked));
    EXPECT_THAT(EventCodesOf(1), ElementsAre(14, 17));
}

TEST_F(Engine, AVoiceCallAndItsCallBackReachTheMenu)
{
    engine.InstallVoiceMenu(std::make_unique<TTrustingMenu>(engine.Context()));
    dialReplies = {"OK"};
    const int id = Add(2, {Inform(dt_Voice, ";"), UntilAck(dt_Voice, "9p555\r;", 600)});
    Timer bell(2s, [this] { line.Receive("\r\nRING\r\n"); });
    bell.Start();
    ASSERT_TRUE(Reaches(id, as_Acked));
    EXPECT_THAT(EventCodesOf(id), ElementsAre(15, 14, 18, 25, 26, 25, 15, 12));
    EXPECT_THAT(commands, testing::IsSupersetOf({"AT+FCLASS=8", "AT+VRN=0", "ATDT9,555", "AT+VSP=1", "AT+VLS=6"}));
}

TEST_F(Engine, TheWatchdogEndsTheWaitOfAStalledTick)
{
    engine.InstallVoiceMenu(std::make_unique<TTrustingMenu>(engine.Context()));
    settings.port.connectTimeout = 1h;
    engine.Port().Build();
    WhenDialing([this] { clock.SetSpeed(200); });
    ASSERT_TRUE(Reaches(Add(1, {Inform(dt_Voice, "555")}), as_SelfAcked));
    EXPECT_THAT(EventCodesOf(1), ElementsAre(15, 9));
    EXPECT_TRUE(logged.contains("WatchDog timeout Port=0 State=Dialing CallStatus=Dialing AnsStatus=\n"));
    EXPECT_FALSE(line.IsOpen());
}

TEST_F(Engine, FinishedAlarmsGoAfterFiveMinutes)
{
    ASSERT_TRUE(Reaches(Add(1, {Inform(dt_Trap, "1")}), as_SelfAcked));
    clock.SetWallTime(Clock::WallTime() + 1h);
    ASSERT_TRUE(Reaches(Add(1, {Inform(dt_Trap, "1")}), as_SelfAcked));
    engine.AddDeleteOldAlarmsTask();
    ASSERT_TRUE(Reaches(1, as_None));
    EXPECT_EQ(dialer.SelfAckedCount(), 1);
}

TEST_F(Engine, AComPortThatWillNotOpenIsTheOperatorsToGiveUp)
{
    line.SetUnplugged(true);
    clock.SetSpeed(60);
    Add(1, {Inform(dt_NumPg, "555")});
    ASSERT_TRUE(WaitFor([&] { return shown.size() == 2; }));
    EXPECT_EQ(shown[0], "Could not open COM1 for Ringhost, abort ?");
    EXPECT_TRUE(shown[1].startsWith("SetupPortMode() exception: "));
    EXPECT_TRUE(logged.contains("Opening COM1 10 ..."));
}

TEST_F(Engine, TracesTheLineWhenAskedTo)
{
    settings.comTracing = true;
    engine.Port().ApplyRecording();
    dialReplies = {"BUSY"};
    ASSERT_TRUE(Reaches(Add(1, {Inform(dt_NumPg, "555")}), as_SelfAcked));
    engine.Shutdown();
    EXPECT_TRUE(test::ReadFile("Ringhost1.trc").contains("Receive: [0D][0A]BUSY"));
}

} // namespace
} // namespace telvo::dialer
