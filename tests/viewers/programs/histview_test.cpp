#include "platform/messages/find_window.h"
#include "platform/messages/message_window.h"
#include "tests/gui/program.h"
#include "tests/manager/fixtures/program/manager_program.h"
#include "tests/support/fake_time.h"
#include "tests/support/files.h"
#include "tests/support/pdf.h"
#include "tests/viewers/site/site.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

const QStringList Points{"Level", "Flow", "Amps"};

struct Histview : testing::Test {
    void Start()
    {
        program.emplace("Histview");
        Main()["NewQuery"].Click();
    }
    TControl Main() { return (*program)["FrmDatalog"]; }
    TControl Wizard() { return (*program)["frmSelectUafs"]; }

    void ChooseEverything(const QString& firstUnit = "North")
    {
        Wizard()["lbUnits"].ClickItem(firstUnit, {.twice = true});
        Wizard()["lbUafs"].ClickCell(0, 0, {.twice = true});
        Wizard()["btnRun"].WaitUntilShown();
    }

    void ChooseNorthForArchiving()
    {
        Main()["Archive"].Click();
        Wizard()["lbUnits"].ClickItem("North");
        Wizard()["btnUnitsNext"].Click();
    }

    void Run()
    {
        Wizard()["btnRun"].Click();
        Wizard().WaitUntilGone();
    }

    std::optional<TGuiProgram> program;
};

int PixelsOf(const QImage& picture, QColor colour)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            count += picture.pixel(x, y) == colour.rgb();
    }
    return count;
}

/// The manager polls two simulated units on one line, which logged the same points at the same times.
void DownloadTwoUnits()
{
    using namespace std::chrono_literals;
    SetSetting("Database", "DecimalPoints", "2");
    TSite site({.multi = true, .packetRetries = 2, .retryTimeout = 50ms});
    rig::TUnitHandle second = site.unit.AddUnit(2);
    EnterUnit({.description = "Unit 2", .slaveId = 2});
    const auto firstTime = static_cast<std::uint32_t>((FirstReading - DateTime::FromUnitTime(0)) / 1s);
    for (const int slave : {1, 2}) {
        rig::TUnitHandle& unit = slave == 1 ? site.unit : second;
        std::vector<rig::LogRecord> log;
        for (int record = 0; record < RecordsPerDay; ++record) {
            const auto reading = [&](int point) { return static_cast<float>(ReadingOf(slave, point, record)); };
            log.push_back({firstTime + 60 * 15 * record, {reading(1), reading(2), reading(3)}});
        }
        unit.SetVersions(6.0F, 4.1F);
        unit.SetLoggedPoints({"I,0,1", "I,0,2", "I,0,3"});
        unit.AppendRecords(log);
    }

    TManagerProgram manager(ProcessOptions{FakeTimeEnvironment(FirstReading + std::chrono::days(4))});
    manager.Main()["btnPolling"].Click();
    const TControl polling = manager["frmPolling"];
    for (const QString unit : {"Unit 1", "Unit 2"}) {
        polling["btnAdd"].Click();
        const TControl dialog = manager["frmEditPoll"];
        dialog["cboUnit"].Pick(unit);
        dialog["cboInterval"].Pick("Daily");
        dialog["btnOK"].Click();
        dialog.WaitUntilGone();
        polling["grdSchedule"].ClickCell(unit == "Unit 1" ? 0 : 1, 0);
        polling["btnPollNow"].Click();
    }
    polling["chkEnabled"].SetChecked();
    ASSERT_TRUE(WaitFor([&] { return polling["lblTotal"].Text() == "2"; }, 4 * Patience));
    for (const QStringList& result : polling["grdResults"].Rows())
        EXPECT_EQ(result.value(2), "Got Eventlog. Got Datalog. ");
    EXPECT_EQ(manager.Exit(), 0);
}

TEST_F(Histview, ComparesTwoUnitsAndExportsPrintsAndGraphsTheResult)
{
    ASSERT_NO_FATAL_FAILURE(DownloadTwoUnits());
    PrintToPdf();
    program.emplace("Histview"); // The wizard comes by itself.
    ChooseEverything("Unit 1");
    Wizard().Screenshot("histview-wizard");
    Run();
    Main()["lblResults"].WaitForText("96");
    EXPECT_EQ(Main()["grdResults"].Rows().value(1),
              (QStringList{"03/01/2024, 12:15:00 AM", "130.25", "160.25", "190.25", "230.25", "260.25", "290.25"}));
    Main().Screenshot("histview-result");

    Main().Menu({"File", "Export/Copy Field Names"});
    program->AnswerFile(HomePath("day"));
    Main()["Export"].Click();
    ASSERT_TRUE(WaitFor([] { return Exists("day.txt"); }));
    const QString script = "import csv; rows = list(csv.reader(open('day.txt', newline=''), strict=True));"
                           "print(len(rows), *{len(row) for row in rows}, rows[0][4], *rows[96][::6])";
    EXPECT_EQ(RunProgram("/usr/bin/python3", {"-c", script}).output.trimmed(),
              "97 7 UNIT_2_T_1__REAL_VALUE_0 3/1/2024 11:45:00 PM 313.75");

    program->Answer("QPrintDialog", "Print");
    Main()["Print"].Click();
    ASSERT_TRUE(WaitFor([] { return PrintedFiles().size() == 1; }));
    const QString printed = PdfText(PrintedFiles()[0]);
    SaveScreenshot(PdfPicture(PrintedFiles()[0]), "histview-printed");
    EXPECT_EQ(printed.count("3/1/2024"), 96);
    EXPECT_TRUE(printed.contains(QRegularExpression("UNIT_2_T_3__REAL_VALUE_2 +Page 1")));

    Main()["Graph"].Click();
    const TControl graph = (*program)["*Query Graph (Line style)"];
    const TControl chart = graph["chtGraph"];
    const QImage flat = chart.WaitUntilShown().Picture();
    for (const QColor colour : {Qt::blue, Qt::red, Qt::darkGreen, Qt::darkMagenta, Qt::darkCyan, Qt::green})
        EXPECT_GT(PixelsOf(flat, colour), flat.width() / 2);
    QPoint onRed(flat.width() / 2, 0);
    while (onRed.y() < flat.height() && flat.pixelColor(onRed) != Qt::red)
        ++onRed.ry();
    chart.ClickAt(onRed);
    EXPECT_NEAR(graph["pnlValue"].Text().toDouble(), 172, 2);
    graph.Screenshot("histview-graph");
    EXPECT_FALSE(graph["sbVertical"].IsShown());
    chart.Drag({200, 100}, {500, 300});
    EXPECT_GT(graph["sbVertical"].WaitUntilShown().Property("value").toInt(), 0);
    graph["Reset"].Click();
    graph["Close"].Click();

    for (const QString style : {"Bar", "Area"}) {
        Main().Menu({"View", style + "Graph"});
        Main()["Graph"].Click();
        const TControl solid = (*program)["*(" + style + " style)"];
        solid["3D"].Click();
        solid["Orthogonal"].SetChecked(style == "Bar");
        EXPECT_EQ(solid["udTilt"].IsEnabled(), style == "Area");
        solid.Screenshot("histview-" + style);
        program->Answer("QPrintDialog", "Print");
        solid["Print"].Click();
        program->WaitForAnswers();
        solid["Close"].Click();
    }
    EXPECT_TRUE(PdfText(PrintedFiles().value(2)).contains("_REAL_VALUE_2"));

    Main()["Close"].Click();
    EXPECT_EQ(program->Process().Wait(), 0);
    EXPECT_FALSE(Exists(SiteTable("DATALOG_C")));
    EXPECT_THAT(ReadLines("telvo.ini"), testing::Contains("ExportFieldNames=1"));
}

TEST_F(Histview, ArchivesPacksJoinsAndRestoresADay)
{
    AddDataLog(AddUnit(1, "North").number, Points, 2 * RecordsPerDay);
    const QString live = SiteTable("DATALOG_1");
    const qint64 fullSize = QFileInfo(live).size();
    Start();
    // The viewer's own message with a command it does not know is logged, and done nothing with.
    Main().Menu({"File", "Log Status to File"});
    PostTo(FindPublishedWindow("tfrmdatalog", "Telvo 7000 Histview"), {0x8190, 7, 3});
    ASSERT_TRUE(
        WaitFor([] { return ReadFile("DataLog.Log").contains("WMDataLog got undefined Message WPARAM 7 LPARAM 3"); }));
    ChooseNorthForArchiving();
    Wizard()["dtpToDate"].SetText("3/1/2024\t");
    Wizard().Screenshot("histview-archive");
    Run();
    EXPECT_EQ(Main()["lblStatus"].Text(), "All done. 288 records archived.");
    Main().Menu({"File", "Pack selected tables ..."});
    (*program)["1 DataLog/UafMap tables have been packed"]["OK"].Click();
    EXPECT_LT(QFileInfo(live).size(), fullSize);

    Main().Menu({"File", "Sql Editor"});
    const TControl editor = (*program)["frmSqlEdit"];
    const auto execute = [&](const QString& sql) {
        editor["reSql"].SetText(sql);
        editor["Execute Sql"].Click();
    };
    execute("DELETE FROM DataLog_1");
    editor["lblFailure"].WaitForText("Error: *");
    execute("SELECT READING FROM DataLog_1");
    editor["lblFailure"].WaitForText("*'DATETIME' not found");
    editor.Screenshot("histview-sql");
    execute("// the last hour\nSELECT DATETIME, DESCRIPTION FROM Archive_1_240301_240301 A, UafMap_1 M\n"
            "WHERE A.UAF_ID = M.UAF_ID AND DATETIME >= '3/1/2024 11:00:00 PM'");
    Main()["lblResults"].WaitForText("12");
    // Closing the editor ends a query that would not.
    execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i FROM n) SELECT COUNT(*) FROM n");
    editor["Close"].Click();
    EXPECT_FALSE(Main()["Export"].IsEnabled());

    std::optional<TTable> held = *TTable::Open(live);
    program->AnswerFile(SiteTable("Archive_1_240301_240301"));
    Main()["Restore"].Click();
    const TControl question = (*program)["you must disconnect from the Host"].WaitUntilShown();
    held.reset();
    question["Retry"].Click();
    Wizard()["btnRun"].WaitUntilShown();
    Wizard().Screenshot("histview-restore");
    Run();
    EXPECT_EQ(Main()["lblStatus"].Text(), "Done. 288 records restored, 0 skipped");
    EXPECT_EQ(RowCount(live), 576);
}

TEST_F(Histview, DeleteWithEverythingChosenKeepsToTheTimeFrame)
{
    AddDataLog(AddUnit(1, "North").number, Points, 3 * RecordsPerDay);
    Start();
    ChooseEverything();
    Wizard()["dtpFromDate"].SetText("3/3/2024\t");
    Run();
    Main().Menu({"File", "Display Status"});
    const TControl status = (*program)["frmStatusLog"];
    EXPECT_THAT(status["lbStatusLog"].Items(), testing::Contains("GetQueryDateTimeRange() returned 864 records"));
    status.Screenshot("histview-status");
    Main().Menu({"Help", "About"});
    (*program)["FrmAbout"].Screenshot("histview-about");
    (*program)["FrmAbout"]["Close"].Click();
    Main()["Delete"].Click();
    (*program)["empty these DataLog tables"]["Yes"].Click();
    (*program)["3 DataLog and UafMap files deleted"]["OK"].Click();
    (*program)["tables have been packed"]["OK"].Click();
    Wizard()["lbUnits"].WaitUntilShown();
    EXPECT_EQ(RowCount(SiteTable("DATALOG_1")), 576);
    EXPECT_EQ(RowCount(SiteTable("DATALOG_1"), {"DATETIME < '2024-03-03'"}), 576);
    EXPECT_EQ(RowCount(SiteTable("UAFMAP_1")), 3);
}

enum class Ending { Kill, Abort, Close };

struct HistviewInMidArchive : Histview, testing::WithParamInterface<Ending> {};

TEST_P(HistviewInMidArchive, EndsWithoutLosingOrDoublingAReading)
{
    AddDataLog(AddUnit(1, "North").number, {"Level"}, 200 * RecordsPerDay);
    const QString live = SiteTable("DATALOG_1");
    // Holds the second slice up for good, after its readings were copied and while they are being deleted.
    const QString stall =
        "CREATE TRIGGER stall AFTER DELETE ON DATALOG_1 WHEN OLD.DATETIME > '2024-07-01' "
        "BEGIN SELECT SUM(A.READING * B.READING * C.READING) FROM DATALOG_1 A, DATALOG_1 B, DATALOG_1 C; END";
    TTable::Open(live)->Execute(stall).OrThrow();
    Start();
    ChooseNorthForArchiving();
    Wizard()["btnRun"].Click();
    Main()["lblStatus"].WaitForText("10000 records archived");
    ASSERT_TRUE(WaitFor([&] { return Exists(live + "-journal"); }));

    if (GetParam() == Ending::Kill) {
        program->Process().Kill();
    } else if (GetParam() == Ending::Abort) {
        // Coming back from the main window reloads nothing under the running archive.
        Main()["lblStatus"].Click();
        Wizard()["lblPrompt"].Click();
        EXPECT_EQ(Wizard()["lblUnitsSelected"].Text(), "1");
        Wizard()["Abort"].Click();
        Main()["lblStatus"].WaitForText("All done. 10000 records archived.");
    } else {
        Main().Close();
        EXPECT_EQ(program->Process().Wait(), 0);
    }
    TTable rest = *TTable::Open(live);
    EXPECT_EQ(*rest.Count(), 9200);
    EXPECT_EQ(rest.AppendRowsOf(*TTable::Open(SiteTable("Archive_1_240301_240916")))->added, 10'000U);
}

INSTANTIATE_TEST_SUITE_P(By, HistviewInMidArchive, testing::Values(Ending::Kill, Ending::Abort, Ending::Close));

} // namespace
} // namespace telvo::test
