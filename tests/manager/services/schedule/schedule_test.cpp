#include "common/password/password_file.h"
#include "manager/base/core/settings.h"
#include "manager/services/logs/windows/log_downloads.h"
#include "manager/services/schedule/core/poll_runner.h"
#include "manager/services/schedule/core/poll_schedule.h"
#include "platform/core/ini_file.h"
#include "tests/gui/driver.h"
#include "tests/manager/base/recorder/recorder.h"
#include "tests/manager/fixtures/session/manager_fixture.h"
#include "tests/support/files.h"
#include "tests/support/test_clock.h"

#include <QFile>
#include <gmock/gmock.h>

namespace telvo::test {
namespace {

using namespace manager;
using namespace poll_interval;
using namespace std::chrono_literals;

DateTime At(int day, int hour, int minute = 0, int second = 0)
{
    return {2024, 3, day, hour, minute, second};
}

class Schedule : public testing::Test {
protected:
    Schedule() { Settings().database.folder = HomePath("") + '/'; }

    void Start(bool enabledAtStartup)
    {
        ASSERT_TRUE(UpdateIni(SettingsPath(),
                              [&](TIniDocument& ini) { ini.WriteBool("Polling", "Enabled", enabledAtStartup); }));
        schedule.emplace([this](const Poll&) {
            ++runs;
            return PollOutcome{succeeds, "Done"};
        });
        schedule->SetPollingEnabled(true);
    }

    void Add(int interval, DateTime due)
    {
        ASSERT_TRUE(schedule->Table().AddPoll({.unitNumber = 1, .interval = interval, .nextPoll = due}));
    }

    /// Gives the time at which the first poll is due next.
    DateTime ScanAt(DateTime now)
    {
        clock.SetWallTime(now);
        schedule->RunDuePolls();
        return schedule->Polls().empty() ? DateTime() : schedule->Polls().front().nextPoll;
    }

    TestClock clock;
    TOperatorRecorder recorder;
    std::optional<TPollSchedule> schedule;
    bool succeeds = false;
    int runs = 0;
};

TEST_F(Schedule, AFailingPollIsRetriedAndThenLeftForItsNextOccurrence)
{
    Start(false);
    Add(Daily, At(5, 2));
    EXPECT_EQ(ScanAt(At(5, 2, 0, 1)), At(5, 2, 5));
    EXPECT_EQ(ScanAt(At(5, 2, 17)), At(5, 2, 20));
    schedule->Options().delay = 0;
    EXPECT_EQ(ScanAt(At(5, 2, 20, 1)), At(5, 2, 21));
    EXPECT_EQ(ScanAt(At(5, 2, 21, 1)), At(6, 2));
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(schedule->Polls().front().attempts, 0);
    EXPECT_EQ(schedule->Results().size(), 4U);
}

TEST_F(Schedule, MissedPollsRunOnceAndNeitherNoNorAbortDropsOne)
{
    Start(true);
    Add(Once, At(1, 2));
    for (const auto& [answer, next] : {std::pair(BoxResult::No, At(5, 0, 5)), {BoxResult::Abort, At(5, 0, 10)}}) {
        Start(true);
        schedule->Options().attempts = 0;
        recorder.answer = answer;
        EXPECT_EQ(ScanAt(answer == BoxResult::No ? At(4, 23, 59, 30) : At(5, 0, 7)), next);
        EXPECT_EQ(schedule->IsEnabled(), answer == BoxResult::No);
    }
    EXPECT_EQ(runs, 0);

    Start(true);
    Add(Daily, At(2, 2));
    recorder.answer = BoxResult::Yes;
    succeeds = true;
    EXPECT_EQ(ScanAt(At(5, 12)), At(6, 2));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(recorder.boxes.size(), 3U);
    EXPECT_EQ(schedule->Polls().size(), 1U);
}

TEST_F(Schedule, APollThatCannotBeMovedEndsTheScan)
{
    Start(false);
    Add(Daily, At(5, 2));
    ASSERT_TRUE(TTable::Open(HomePath("Polling.db"))
                    ->Execute("CREATE TRIGGER refuse BEFORE UPDATE ON Polling BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_EQ(ScanAt(At(5, 3)), At(5, 2));
    EXPECT_EQ(runs, 1);
}

TEST_F(Schedule, AnOlderTableGainsItsFieldsAndKeepsPasswordsScrambled)
{
    Start(false);
    Add(Weekly, At(5, 2));
    schedule.reset();
    ASSERT_TRUE(TTable::Open(HomePath("Polling.db"))->Execute("ALTER TABLE Polling DROP COLUMN WebStatus"));
    Start(false);
    Poll poll = schedule->Polls().at(0);
    // Its first character scrambles to a zero byte.
    poll.logon.password = QString::fromLatin1(*ScramblePassword(QByteArray(1, 0))) + "secret";
    poll.actions.webStatus = true;
    ASSERT_TRUE(*schedule->Table().UpdatePoll(poll));

    EXPECT_EQ(schedule->Polls().at(0).logon.password, poll.logon.password);
    EXPECT_EQ(schedule->Polls().at(0).actions, poll.actions);
    schedule.reset();
    EXPECT_FALSE(ReadFile("Polling.db").contains("secret"));
    EXPECT_FALSE(QFile::permissions(HomePath("Polling.db")).testAnyFlags(QFile::ReadGroup | QFile::ReadOther));
}

TEST(PollRunner, ATrySucceedsOnlyWhenEveryStepDidAndResetsOnlyAfterTheDownloads)
{
    constexpr int ReadFileRecord = 20;
    constexpr int EventLogFirstFile = 13;
    constexpr int DataLogFile = 4;
    TGui gui;
    TManagerFixture site;
    TLogService service{site.units};
    QStringList printed;
    bool webStatusWorks = true;
    const TPollRunner runner{
        .units = site.units,
        .takeReportCells = [&] { return service.TakeReportCells(); },
        .printReport = [&](const QString& heading, const TReportCells&) { printed << heading; },
        .updateWebStatus = [&](const POnlineUnit&) { return webStatusWorks; },
    };
    const Poll poll{.unitNumber = site.unitNumber,
                    .actions = {.eventLog = true,
                                .dataLog = true,
                                .reset = true,
                                .webStatus = true,
                                .printEventLog = true,
                                .printDataLog = true}};

    struct Case {
        bool eventLogFails;
        bool webStatusWorks;
        const char* text;
        bool succeeds;
        bool resets;
    };
    const Case cases[] = {
        {false, true, "Got Eventlog. Got Datalog. Datalog Reset.Updated Web Status. ", true, true},
        // The web status no longer hides the failed download.
        {true, true, "Failed to retrieve Eventlog.Updated Web Status. ", false, false},
        {false, false, "Got Eventlog. Got Datalog. Datalog Reset.Failed to update Web Status.", false, true},
    };
    for (const Case& test : cases) {
        site.remote.ClearFaults();
        site.remote.ClearFrames();
        site.remote.SetLoggedPoints({"I,0,0"});
        site.remote.AppendRecords({{60, {1}}, {120, {2}}});
        site.remote.AppendEvent(60, 1);
        if (test.eventLogFails)
            site.remote.Inject({.kind = rig::Fault::Exception, .function = ReadFileRecord, .file = EventLogFirstFile});
        webStatusWorks = test.webStatusWorks;
        printed.clear();

        const PollOutcome outcome = runner.RunPoll(poll);
        EXPECT_EQ(outcome.text, test.text);
        EXPECT_EQ(outcome.succeeded, test.succeeds) << test.text;
        EXPECT_EQ(site.remote.CountFrames({.address = rig::at::LogReset}) > 0, test.resets) << test.text;
        EXPECT_EQ(site.remote.Long(rig::at::RecordsUsed) == 0, test.resets) << test.text;
        if (test.eventLogFails) {
            EXPECT_EQ(site.remote.CountFrames({.function = ReadFileRecord, .file = DataLogFile}), 0);
            EXPECT_TRUE(printed.isEmpty());
        } else {
            EXPECT_EQ(printed, (QStringList{"Halvern Telvo 7000 Event Logger 'Pump 1'",
                                            "Halvern Telvo 7000 Data Logger 'Pump 1'"}));
        }
        EXPECT_EQ(site.units.FindOpenUnit(site.unitNumber), nullptr);
    }
}

TEST(Polls, TimesAndTexts)
{
    EXPECT_EQ(NextOccurrence(Monthly, DateTime(2024, 1, 31, 8), At(1, 0)), At(29, 8));
    EXPECT_EQ(NextOccurrence(Weekly, At(1, 8), At(8, 8)), At(15, 8));
    EXPECT_EQ(IntervalText(1470), "1 Days, 30 Minutes");
    EXPECT_EQ(IntervalText(-4), "Error");
    EXPECT_EQ(ActionsText({.reset = true, .webStatus = true}), "Reset Datalog, Update Web Status");
    EXPECT_EQ(CountdownText(49h + 30s), "2 Days, 1 Hour, Less than 1 Minute");
}

} // namespace
} // namespace telvo::test
