#include "common/schemas/event_schema.h"
#include "platform/tables/table.h"
#include "tests/manager/fixtures/dialout/dialing_unit.h"
#include "tests/manager/fixtures/program/manager_program.h"
#include "tests/rig/servers/servers.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

using testing::ElementsAre;

bool RinghostLogs(const QByteArray& text)
{
    return WaitFor([&] { return test::ReadFile("Ringhost.Log").contains(text); });
}

std::vector<int> EventCodes(const UnitRow& unit, int dialoutId)
{
    std::vector<int> codes;
    for (const TTableRecord& record : TTable::Open(EventTablePath(unit.dir)).Value().Select().Value()) {
        if (const EventRow row = ToEventRow(record); row.subCode == dialoutId)
            codes.push_back(row.code);
    }
    return codes;
}

constexpr std::chrono::minutes SlowLinePatience{2};
/// "C Program Size": among the last registers that the connect's background reads take.
constexpr int CProgramSize = 0x0D02;

// The manager starts the dialout server, which mails through the given server.
void SendMailThrough(const rig::TMailServer& server)
{
    SetSetting("DialPort1", "EmailHost", server.Host());
    SetSetting("Options", "UseDialoutServer", "1");
    SetSetting("Options", "Debug", "7");
}

// The manager and a client of the unit, on a line where every read takes its 150 ms, whatever the load, as on a radio
// or a modem line; the alarms are mailed through `server`.
struct TSlowLineRun {
    explicit TSlowLineRun(TSite& site) : prepared(Prepare(site.unit, server)), client(site.row.number)
    {
        client.Subscribe("O,0,0");
    }

    static bool Prepare(rig::TSimulatedUnit& unit, const rig::TMailServer& server)
    {
        unit.Inject(
            {.kind = rig::Fault::Late, .value = 150, .count = rig::Fault::Always, .function = rig::ReadRegisters});
        SendMailThrough(server);
        return true;
    }

    rig::TMailServer server;
    /// Set before the manager starts, which reads the settings once.
    bool prepared;
    TManagerProgram manager;
    TClientProgram client;
};

TEST(AlarmsReachPeople, ByMailAndAreThenAcknowledgedOnTheUnit)
{
    TSite site;
    SetUpForDialout(site.unit);
    EnterDestination(site.unit, {.number = 0, .name = "Ann", .location = "ann@example.com"});
    for (const int alarm : {5, 6, 7})
        EnterAlarm(site.unit, alarm, "80");
    rig::TMailServer server;
    SendMailThrough(server);
    SetSetting("Dialer", "Log", "1");
    ASSERT_FALSE(Exists("Ringhost.Log"));
    TManagerProgram manager;
    // The server comes with the manager, not with the first alarm.
    EXPECT_TRUE(RinghostLogs("1 COM client(s) connected"));
    TClientProgram client(site.row.number);
    client.Subscribe("O,0,0");

    const auto trip = [&](int alarm) {
        site.unit.ClearFrames();
        site.unit.RaiseAlarm(alarm, rig::AlarmStatus::High);
        manager.WaitForLog(QString("A,%1: Acknowledged by Max Calling Rounds.").arg(alarm));
        const rig::FrameFilter command{.function = rig::WriteRegister, .address = rig::at::Command};
        return static_cast<std::uint8_t>(site.unit.WaitForFrames(1, command).front().Data().front());
    };
    site.unit.Measure(0, 9.5);
    // The mail gives the value that the manager has read, and a line takes its time over the connect's reads.
    client.Do("add", "I,0,0");
    client.WaitForReading("I,0,0", "9.5 0");
    EXPECT_EQ(trip(5), 197);
    EXPECT_THAT(EventCodes(site.row, 1), ElementsAre(15, 21, 24, 9));
    const std::vector<rig::ReceivedMail> mails = server.Mails();
    ASSERT_EQ(mails.size(), 1U);
    EXPECT_EQ(mails[0].subject, "Telvo alarm");
    EXPECT_THAT(mails[0].to, ElementsAre("ann@example.com"));
    EXPECT_THAT(mails[0].body.toStdString(),
                testing::HasSubstr("Unit: Unit 1\nAlarm 5: Wet well level\nCondition: Too high\nValue: 9.50"));

    server.SetFault(rig::TMailServer::Fault::HangUp);
    EXPECT_EQ(trip(6), 198);
    EXPECT_THAT(EventCodes(site.row, 2), ElementsAre(15, 21, 9));
    server.SetFault(rig::TMailServer::Fault::RefuseData);
    EXPECT_EQ(trip(7), 199);
    EXPECT_THAT(EventCodes(site.row, 3), ElementsAre(15, 21, 9));

    EXPECT_EQ(manager.Exit(), 0);
    manager.WaitForLog("TelvoDialer released.");
}

TEST(AcceptanceAlarmsReachPeople, ByMailWithTheValueWhenTheAlarmStoodBeforeTheConnect)
{
    // Its first reading comes before the settings are in, so that people are told of it at a later check.
    TSite site;
    SetUpForDialout(site.unit);
    EnterDestination(site.unit, {.number = 0, .name = "Ann", .location = "ann@example.com"});
    EnterAlarm(site.unit, 5, "80");
    site.unit.Measure(0, 9.5);
    site.unit.RaiseAlarm(5, rig::AlarmStatus::High);
    rig::TMailServer server;
    SendMailThrough(server);
    TManagerProgram manager;
    TClientProgram client(site.row.number);
    client.Subscribe("O,0,0");
    manager.WaitForLog("A,5: Acknowledged by Max Calling Rounds.");
    const std::vector<rig::ReceivedMail> mails = server.Mails();
    ASSERT_EQ(mails.size(), 1U);
    EXPECT_THAT(mails[0].body.toStdString(), testing::HasSubstr("Condition: Too high\nValue: 9.50"));

    // Acknowledged, the alarm stands until its condition ends; its checks read its state, and nothing of its source.
    site.unit.WaitForFrames(1, {.function = rig::WriteRegister, .address = rig::at::Command});
    ASSERT_TRUE(WaitFor([&] { return site.unit.StateOfAlarm(5) == rig::AlarmState::Cleared; }));
    site.unit.ClearFrames();
    // Each of the alarm checks, every 5 s, reads the bitmap, and then what the alarm is.
    constexpr int Checks = 3;
    site.unit.WaitForFrames(Checks + 1, {.function = rig::ReadRegisters, .address = rig::at::AlarmBitmap});
    EXPECT_EQ(site.unit.CountFrames({.function = rig::ReadRegisters, .address = rig::at::Point(0).value}), 0);
    EXPECT_EQ(manager.Exit(), 0);
}

TEST(AlarmsReachPeople, ByMailLongBeforeTheSeedHasEndedOnASlowLine)
{
    // As a radio or a modem line does: the connect's background reads take many minutes at this pace.
    TSite site;
    SetUpForDialout(site.unit);
    EnterDestination(site.unit, {.number = 3, .name = "Ann", .location = "ann@example.com"});
    for (const int alarm : {5, 6})
        EnterAlarm(site.unit, alarm, "10");
    site.unit.Measure(0, 9.5);
    site.unit.RaiseAlarm(5, rig::AlarmStatus::High);
    TSlowLineRun run(site);
    TManagerProgram& manager = run.manager;
    const rig::TMailServer& server = run.server;
    manager.WaitForLog("A,5: Acknowledged by Max Calling Rounds.", 1, SlowLinePatience);
    // An alarm that comes during the seed needs only its own registers read.
    site.unit.RaiseAlarm(6, rig::AlarmStatus::High);
    manager.WaitForLog("A,6: Acknowledged by Max Calling Rounds.", 1, SlowLinePatience);
    // The seed reads the unit's other settings, of which "C Program Size" is among the last, after all of these.
    EXPECT_EQ(site.unit.CountFrames({.function = rig::ReadRegisters, .address = CProgramSize}), 0);
    const std::vector<rig::ReceivedMail> mails = server.Mails();
    ASSERT_EQ(mails.size(), 2U);
    for (const rig::ReceivedMail& mail : mails) {
        EXPECT_THAT(mail.to, ElementsAre("ann@example.com"));
        EXPECT_THAT(mail.body.toStdString(), testing::HasSubstr("Condition: Too high\nValue: 9.50"));
    }
    EXPECT_EQ(manager.Exit(), 0);
}

TEST(AcceptanceAlarmsReachPeople, ByMailToWhomTheUnitNamesNowAndNotToWhomItsCacheNames)
{
    TSite site;
    SetUpForDialout(site.unit);
    EnterDestination(site.unit, {.number = 3, .name = "Ann", .location = "ann@example.com"});
    EnterAlarm(site.unit, 5, "10");
    {
        // A session that reads all of the unit's settings leaves them in its cache.
        TManagerProgram manager;
        manager.Connect("Unit 1");
        manager.WaitForLog("'Unit 1' register verification completed.", 1, SlowLinePatience);
        manager.Disconnect("Unit 1");
        manager.WaitForLog("Register data saved to");
        EXPECT_EQ(manager.Exit(), 0);
    }
    // Changed at the unit's keypad, or from another PC, since.
    EnterDestination(site.unit, {.number = 3, .name = "Bob", .location = "bob@example.com"});
    site.unit.Measure(0, 9.5);
    site.unit.RaiseAlarm(5, rig::AlarmStatus::High);
    TSlowLineRun run(site);
    TManagerProgram& manager = run.manager;
    manager.WaitForLog("Register data loaded from");
    manager.WaitForLog("A,5: Acknowledged by Max Calling Rounds.", 1, SlowLinePatience);
    const std::vector<rig::ReceivedMail> mails = run.server.Mails();
    ASSERT_EQ(mails.size(), 1U);
    EXPECT_THAT(mails[0].to, ElementsAre("bob@example.com"));
    EXPECT_THAT(mails[0].body.toStdString(), testing::HasSubstr("Condition: Too high\nValue: 9.50"));
    EXPECT_EQ(manager.Exit(), 0);
}

TEST(AlarmsReachPeople, ByMailWithTheValueOfASourceOnAnIoModuleOnASlowLine)
{
    // Module 1 holds inputs; its first is I/O point 24, after the board's 16 inputs and 8 outputs.
    constexpr int ModulePoint = 24;
    constexpr int InputModule = 1;
    TSite site;
    SetUpForDialout(site.unit);
    EnterDestination(site.unit, {.number = 3, .name = "Ann", .location = "ann@example.com"});
    EnterAlarm(site.unit, 5, "10", "I,1,0", ModulePoint);
    site.unit.SetWord(rig::at::ModuleType(1), InputModule);
    site.unit.Measure(ModulePoint, 4.25F);
    site.unit.RaiseAlarm(5, rig::AlarmStatus::High);
    TSlowLineRun run(site);
    TManagerProgram& manager = run.manager;
    const rig::TMailServer& server = run.server;
    manager.WaitForLog("A,5: Acknowledged by Max Calling Rounds.", 1, SlowLinePatience);
    EXPECT_EQ(site.unit.CountFrames({.function = rig::ReadRegisters, .address = CProgramSize}), 0);
    const std::vector<rig::ReceivedMail> mails = server.Mails();
    ASSERT_EQ(mails.size(), 1U);
    EXPECT_THAT(mails[0].body.toStdString(), testing::HasSubstr("Condition: Too high\nValue: 4.25"));
    EXPECT_EQ(manager.Exit(), 0);
}

TEST(AlarmsReachPeople, WithWhatTheMapHoldsWhenTheUnitNeverAnswersARegisterThatTheHandOverNeeds)
{
    // The slow line keeps the seed from ending first, which would hand the alarm over in any case.
    TSite site({.packetTimeout = std::chrono::milliseconds(300),
                .packetRetries = 1,
                .retryTimeout = std::chrono::milliseconds(200)});
    SetUpForDialout(site.unit);
    EnterDestination(site.unit, {.number = 3, .name = "Ann", .location = "ann@example.com"});
    EnterAlarm(site.unit, 5, "10");
    site.unit.Measure(0, 9.5);
    site.unit.RaiseAlarm(5, rig::AlarmStatus::High);
    const int interCallDelay = rig::at::Destination(3).delay;
    site.unit.Inject({.kind = rig::Fault::Drop,
                      .count = rig::Fault::Always,
                      .function = rig::ReadRegisters,
                      .address = interCallDelay});
    TSlowLineRun run(site);
    TManagerProgram& manager = run.manager;
    const rig::TMailServer& server = run.server;
    manager.WaitForLog("Alarm 5 goes to dialout without an answer from the unit for Destination 3: Inter-call Delay.",
                       1, SlowLinePatience);
    manager.WaitForLog("A,5: Acknowledged by Max Calling Rounds.", 1, SlowLinePatience);
    const std::vector<rig::ReceivedMail> mails = server.Mails();
    ASSERT_EQ(mails.size(), 1U);
    EXPECT_THAT(mails[0].to, ElementsAre("ann@example.com"));
    EXPECT_EQ(site.unit.CountFrames({.function = rig::ReadRegisters, .address = CProgramSize}), 0);
    EXPECT_EQ(manager.Exit(), 0);
}

TEST(AlarmsReachPeople, TheOptionStartsAndEndsTheServer)
{
    SetSetting("Dialer", "Log", "1");
    TManagerProgram manager;
    const auto choose = [&](bool on) {
        manager.Main().Menu({"File", "Options..."});
        manager["frmOptions"].WaitUntilShown()["chkDialout"].SetChecked(on);
        manager["frmOptions"]["btnOK"].Click();
        manager["frmOptions"].WaitUntilGone();
    };
    choose(true);
    EXPECT_TRUE(RinghostLogs("1 COM client(s) connected"));
    choose(true);
    choose(false);
    EXPECT_TRUE(RinghostLogs("Log closed"));
    EXPECT_EQ(manager.Log().count("TelvoDialer created."), 1);
}

} // namespace
} // namespace telvo::test
