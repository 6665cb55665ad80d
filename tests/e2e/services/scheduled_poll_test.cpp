#include "common/schemas/data_log_schema.h"
#include "common/schemas/database_location.h"
#include "platform/tables/table_files.h"
#include "tests/manager/fixtures/program/manager_program.h"
#include "tests/support/fake_time.h"
#include "tests/support/pdf.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>

namespace telvo::test {
namespace {

using namespace std::chrono_literals;

constexpr int Records = 500;
constexpr int DataFile = 4;
constexpr std::uint32_t FirstTime = 800'000'000;

class ADailyPoll : public testing::Test {
protected:
    ADailyPoll()
    {
        PrintToPdf();
        SetSetting("Database", "DecimalPoints", "2");
        site.unit.SetVersions(6.0F, 4.1F);
        site.unit.SetLoggedPoints({"I,0,0", "I,0,1", "V,3,0"});
        std::vector<rig::LogRecord> log;
        for (int record = 0; record < Records; ++record)
            log.push_back({FirstTime + 60 * record, {static_cast<float>(record) + 0.126F, -1.5F, 7}});
        site.unit.AppendRecords(log);
        site.unit.AppendEvent(FirstTime, 1);
    }

    /// Starts the manager, and enters a poll that is due.
    void EnterPoll()
    {
        // Far from the next whole hour, which the dialog offers and must still find ahead.
        manager.emplace(ProcessOptions{FakeTimeEnvironment(DateTime(2024, 3, 5, 12, 0, 10))});
        manager->Main()["btnPolling"].Click();
        Window()["btnAdd"].Click();
        const TControl dialog = (*manager)["frmEditPoll"];
        dialog["btnOK"].Click();
        (*manager)["You didn't select a Telvo Unit"]["OK"].Click();
        dialog["cboUnit"].Pick("Unit 1");
        dialog["cboInterval"].Pick("Daily");
        for (const char* action : {"chkReset", "chkPrintEventlog", "chkPrintDatalog"})
            dialog[action].SetChecked();
        dialog.Screenshot("edit_poll");
        dialog["btnOK"].Click();
        dialog.WaitUntilGone();
        Window()["btnPollNow"].Click();
        Window().Screenshot("polling_schedule");
    }

    void EnablePolling() { Window()["chkEnabled"].SetChecked(); }

    TControl Window() { return (*manager)["frmPolling"]; }

    QString AwaitResult()
    {
        EXPECT_TRUE(WaitFor([&] { return Window()["lblTotal"].Text() == "1"; }, 4 * Patience));
        return Window()["grdResults"].Rows().at(0).at(2);
    }

    static QString PathOf(const QString& table) { return TablePath(ReadDatabaseLocation().folder, table); }
    TableRecords Readings() const { return *TTable::Open(PathOf(DataLogTableName(site.row.number)))->Select(); }
    static TTableRecord Poll() { return TTable::Open(PathOf("Polling"))->Select()->at(0); }

    void ExpectARetryAndNoReset()
    {
        EXPECT_EQ(AwaitResult(), "Got Eventlog. Failed to retrieve Datalog.");
        EXPECT_TRUE(WaitFor([] { return Poll()["Attempts"].ToInt() == 1; }));
        EXPECT_EQ(*Poll()["NextPoll"].ToDateTime() - *Poll()["NextHold"].ToDateTime(), 5min);
        EXPECT_EQ(site.unit.CountFrames({.address = rig::at::LogReset}), 0);
    }

    TSite site{{.packetRetries = 2, .retryTimeout = 50ms}};
    std::optional<TManagerProgram> manager;
};

TEST_F(ADailyPoll, StoresAndPrintsEveryReadingAndOnlyThenResets)
{
    site.unit.Inject({.kind = rig::Fault::BadCrc, .file = DataFile, .record = 7});
    EnterPoll();
    EnablePolling();
    ASSERT_TRUE(WaitFor([&] { return site.unit.CountFrames({.address = rig::at::LogReset}) > 0; }, 4 * Patience));
    const TableRecords rows = Readings();
    ASSERT_EQ(rows.size(), 3U * Records);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const int record = static_cast<int>(row / 3);
        const double values[] = {(100 * record + 13) / 100.0, -1.5, 7};
        ASSERT_EQ(rows[row].Values(),
                  (FieldValues{DateTime::FromUnitTime(FirstTime + 60 * record), row % 3, values[row % 3]}));
    }

    EXPECT_EQ(AwaitResult(), "Got Eventlog. Got Datalog. Datalog Reset.");
    EXPECT_EQ(site.unit.Long(rig::at::RecordsUsed), 0U);
    ASSERT_EQ(PrintedFiles().size(), 2);
    EXPECT_TRUE(PdfText(PrintedFiles()[0]).contains("Start Up Completed"));
    const QString printed = PdfText(PrintedFiles()[1]);
    EXPECT_TRUE(printed.contains("Halvern Telvo 7000 Data Logger 'Unit 1'"));
    EXPECT_EQ(printed.count(".13 "), Records);
    SaveScreenshot(PdfPicture(PrintedFiles()[1]), "printed_data_log");
    Window()["pages"].Pick("Setup");
    Window().Screenshot("polling_setup");
    EXPECT_EQ(manager->Exit(), 0);
}

TEST_F(ADailyPoll, IsRetriedWhenTheLineIsCut)
{
    site.unit.Inject({.kind = rig::Fault::Drop, .skip = 9, .count = rig::Fault::Always, .file = DataFile});
    EnterPoll();
    EnablePolling();
    ExpectARetryAndNoReset();
}

TEST_F(ADailyPoll, IsRetriedWhenTheDiskIsFull)
{
    // Inherited, so that a write beyond the limit fails instead of ending the manager.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    EnterPoll();
    std::signal(SIGXFSZ, handler);
    // The unit is opened first, for the limit holds for its shared memory too.
    TClientProgram client(site.row.number);
    client.Subscribe("I,0,0");
    // Room for the other tables, and not for the readings.
    const rlimit limit{64 * 1024, 64 * 1024};
    ASSERT_EQ(prlimit(manager->Pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
    EnablePolling();
    ExpectARetryAndNoReset();
    EXPECT_TRUE(Readings().empty());
}

} // namespace
} // namespace telvo::test
