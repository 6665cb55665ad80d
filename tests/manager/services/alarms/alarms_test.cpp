#include "common/dialout/telvo_dialer.h"
#include "manager/base/core/settings.h"
#include "manager/services/alarms/core/received_alarm.h"
#include "manager/services/alarms/windows/alarms_window.h"
#include "manager/services/logs/core/event_log.h"
#include "tests/gui/driver.h"
#include "tests/manager/fixtures/session/manager_fixture.h"
#include "tests/support/files.h"
#include "tests/support/pdf.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

using namespace manager;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

struct TRecordingDialout : TAlarmDialout {
    int StartDialout(const CurrentAlarm& alarm) override { return started.emplace_back(100 + alarm.number); }
    void AckAlarm(int dialoutId) override { ended.push_back(dialoutId); }

    std::vector<int> started;
    std::vector<int> ended;
};

struct TCountingPlayer : TWavePlayer {
    explicit TCountingPlayer(int& plays) : plays(plays) {}
    Result<> Open(const QString& path) override { return ReadFile(path).startsWith("RIFF") ? Result<>() : Error{"no"}; }
    bool Play() override { return ++plays > 0; }
    void Stop() override {}

    int& plays;
};

TEST(CurrentAlarms, EachIsHandedOverOnceAcknowledgedByItsCallAndTakenBack)
{
    TManagerFixture site;
    Settings().options.useDialoutServer = true;
    TCurrentAlarms alarms(site.units);
    TRecordingDialout dialout;
    alarms.SetDialout(&dialout);
    site.remote.SetByte(rig::at::Alarm(9).state, static_cast<int>(AlarmState::NotConfigured));
    const auto unit = site.Connect();
    site.dialogs.SetSpeed(5);

    site.remote.RaiseAlarm(3, rig::AlarmStatus::High);
    site.remote.RaiseAlarm(9);
    ASSERT_TRUE(WaitFor([&] { return dialout.started.size() == 2; }));

    // The second report comes while the first is being written.
    Timer::SingleShot({}, &alarms, [&] { alarms.DialoutStatus(109, dialer::as_SelfAcked); });
    alarms.DialoutStatus(103, dialer::as_Acked);
    ASSERT_TRUE(WaitFor([&] { return !alarms.NeedsAttention(); }));
    EXPECT_EQ(alarms.Alarms().size(), 2U);
    EXPECT_THAT(dialout.started, UnorderedElementsAre(103, 109));
    EXPECT_THAT(dialout.ended, UnorderedElementsAre(103, 109));

    dialout = {};
    site.remote.RaiseAlarm(20);
    site.remote.RaiseAlarm(21);
    ASSERT_TRUE(WaitFor([&] { return dialout.started.size() == 2; }));
    site.remote.SetAlarm(20, rig::AlarmState::None, rig::AlarmStatus::Okay);
    ASSERT_TRUE(WaitFor([&] { return alarms.Alarms().size() == 3; }));
    site.units.DisconnectAllUnits();
    EXPECT_TRUE(alarms.Alarms().empty());
    EXPECT_THAT(dialout.ended, ElementsAre(120));
}

TEST(CurrentAlarms, AckAllWritesEachAcknowledgmentInTurn)
{
    TManagerFixture site;
    TCurrentAlarms alarms(site.units);
    const auto unit = site.Connect();
    site.dialogs.SetSpeed(5);
    site.remote.RaiseAlarm(3);
    site.remote.RaiseAlarm(9);
    ASSERT_TRUE(WaitFor([&] { return alarms.Alarms().size() == 2; }));
    alarms.AcknowledgeAll();
    ASSERT_TRUE(WaitFor([&] { return !alarms.NeedsAttention(); }));
    QList<int> written;
    for (const rig::Frame& frame : site.remote.Frames()) {
        if (frame.Function() == 6 && frame.Address() == rig::at::Command)
            written << static_cast<quint8>(frame.request.at(4));
    }
    EXPECT_THAT(written, UnorderedElementsAre(192 + 3, 192 + 9));
}

TEST(ReceivedAlarms, AreListedNewestFirstPrintedAndSoundedThoughTheLogFails)
{
    TGui gui;
    TManagerFixture site;
    PrintToPdf();
    WriteFile("blocked", "");
    SaveAlarmSettings({.print = true, .log = true, .logFile = HomePath("blocked/alarms.log"), .audible = true});
    TCurrentAlarms alarms(site.units);
    int plays = 0;
    TfrmAlarms window(alarms, std::make_unique<TCountingPlayer>(plays));

    window.AddUnknownCaller("Stranger", "555");
    window.AddAlarmEvent(site.OpenOffline()->Entry(),
                         {.time = DateTime(2020, 1, 2, 3, 4), .code = 7, .subCode = 200, .description = "Odd"});
    window.ShowNewHistory();
    const auto rows = gui["frmAlarms"]["grdHistory"].Rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][2], "Unit Not in Database!");
    EXPECT_EQ(rows[1], (QStringList{"1/2/2020 3:04:00 AM", "Pump 1", "Odd"}));
    EXPECT_EQ(plays, 2);
    EXPECT_TRUE(PdfText(PrintedFiles().at(0)).contains("Unit Name: Stranger"));

    gui["frmAlarms"]["rdoComma"].Click();
    gui["frmAlarms"].Screenshot("alarms_logging");
    EXPECT_FALSE(gui["frmAlarms"]["chkQuote"].IsEnabled());
    EXPECT_TRUE(LoadAlarmSettings().format.comma);
    gui["frmAlarms"]["rdoBeep"].Click();
    gui["frmAlarms"]["btnPlay"].Click();
    gui["frmAlarms"].Screenshot("alarms_audible");
    EXPECT_TRUE(WaitFor([&] { return gui.Beeps() == 1; }));
}

TEST(AcceptanceReceivedAlarms, AnEmptyHistoryDoesNotDenyAnAlarmThatPollingShows)
{
    TGui gui;
    TManagerFixture site;
    TCurrentAlarms alarms(site.units);
    int plays = 0;
    TfrmAlarms window(alarms, std::make_unique<TCountingPlayer>(plays));
    window.show();
    const auto unit = site.Connect();
    site.dialogs.SetSpeed(5);
    site.remote.RaiseAlarm(3);
    site.remote.SetAlarm(3, rig::AlarmState::Outstanding, rig::AlarmStatus::Okay);
    const TControl panel = gui["frmAlarms"]["pnlAlarm0"];
    panel["lblState"].WaitForText("Outstanding");
    EXPECT_EQ(panel["lblStatus"].Text(), "Okay");
    // Only calls and event downloads fill the history, and its empty row says so.
    const auto rows = gui["frmAlarms"]["grdHistory"].Rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0], "   - No Alarms Received by Call or Event Download -");
}

TEST(ReceivedAlarm, OnlyAnAlarmThatTheUnitHasIsLookedUp)
{
    const POnlineUnit unit = TUnitEntry::Create(1, {});
    Bytes name(24);
    std::ranges::copy(std::string("Dry"), name.begin());
    unit->Map()[reg::AlarmName(63)].ReadAnswered(name, ReadKind::Normal);
    const struct {
        int number;
        int code;
        DetectionType type;
        QString uaf;
        QString name;
    } cases[] = {
        {63, event_code::AlarmHigh, DetectionType::High, "A,63", "Dry"},
        {64, event_code::AlarmHigh, DetectionType::Other, "error", "error"},
        {64, event_code::Alarm, DetectionType::Other, "error", "error"},
        {200, event_code::AlarmLow, DetectionType::Other, "error", "error"},
    };
    for (const auto& row : cases) {
        TAlarmHistoryData alarm{.alarmNumber = row.number};
        DescribeAlarm(alarm, unit, row.code, {});
        EXPECT_EQ(alarm.alarmType, row.type) << row.number;
        EXPECT_EQ(alarm.alarmUaf, row.uaf) << row.number;
        EXPECT_EQ(alarm.alarmName, row.name) << row.number;
        EXPECT_EQ(alarm.limitExceeded == "error", row.type == DetectionType::Other) << row.number;
    }
}

TEST(AlarmLog, FieldsAreQuotedAsTheFormatSays)
{
    const TAlarmHistoryData alarm{.alarmType = DetectionType::Low,
                                  .alarmNumber = 4,
                                  .time = DateTime(2024, 3, 5, 13, 5),
                                  .unitName = "6\" Main",
                                  .unitId = "12",
                                  .alarmName = "Dry",
                                  .sourceUaf = "I,0,0",
                                  .sourceName = "Well",
                                  .currentValue = "1.5 Feet",
                                  .limitExceeded = "2.00"};
    EXPECT_EQ(FormatAlarmLogLine(alarm, {.comma = true, .quote = false, .alarmText = true, .alarmUaf = true}),
              R"("3/5/2024 1:05:00 PM","6"" Main","12","Alarm Low","A,4","Dry","I,0,0","Well","1.5 Feet",2.00)");
    EXPECT_EQ(FormatAlarmLogLine(alarm, {.quote = false}),
              "3/5/2024 1:05:00 PM\t6\" Main\t12\t2\t4\tDry\tI,0,0\tWell\t1.5 Feet\t2.00");
}

} // namespace
} // namespace telvo::test
