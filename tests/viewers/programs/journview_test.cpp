#include "tests/gui/program.h"
#include "tests/support/files.h"
#include "tests/support/pdf.h"
#include "tests/viewers/site/site.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

using testing::IsSupersetOf;

TEST(Journview, QueriesAndDeletesWhileTwoProcessesAppend)
{
    const UnitRow units[] = {AddUnit(1, "North"), AddUnit(2, "South")};
    AddUnit(3, "No events");
    for (const UnitRow& unit : units)
        AddEvents(unit, {7, 1}, 20);
    TTable::Open(EventTablePath(units[0].dir))
        ->Insert(
            ValuesOf(EventRow{.time = FirstReading + std::chrono::hours(1), .code = 7, .description = "Dial \"Bob\""}))
        .OrThrow();
    SetSettings("Events", {{"Selected", "|7|"}});
    TProcess manager("event_writer", {units[0].dir, "8"});
    TProcess dialer("event_writer", {units[0].dir, "14"});
    const auto append = [&](int count) {
        for (TProcess* writer : {&manager, &dialer})
            writer->WriteLine(QString::number(count));
    };

    TGuiProgram program("Journview");
    const TControl main = program["frmMain"];
    EXPECT_EQ(main["lbUnits"].Items(), (QStringList{"North", "South"}));
    main["lbUnits"].ClickItem("North", {.twice = true});
    main["btnQuery"].WaitUntilShown();
    main.Screenshot("journview-selection");
    append(250);
    main["btnQuery"].Click();
    main["lblResults"].WaitForText("21");
    EXPECT_EQ(main["grdResults"].Rows().value(0).value(0), "03/01/2024, 12:00:00 AM");
    // The clipboard gets the rows as a file would, with tabs between fields and quotes doubled.
    main["Copy"].Click();
    const QStringList copied = program.ClipboardText().split("\r\n");
    ASSERT_EQ(copied.size(), 23) << copied.join('\n').toStdString();
    EXPECT_EQ(copied[21], "\"3/1/2024 1:00:00 AM\"\t\"North\"\t\"Dial \"\"Bob\"\"\"");
    main["Delete"].Click();
    append(250);
    program["delete these Events"]["Yes"].Click();
    main["lbUnits"].WaitUntilShown();

    for (TProcess* writer : {&manager, &dialer}) {
        writer->CloseInput();
        EXPECT_EQ(writer->Wait(std::chrono::minutes(3)), 0);
    }
    EXPECT_EQ(RowCount(EventTablePath(units[0].dir), {"EventCode IN (8, 14)"}), 1000);
    for (const UnitRow& unit : units) {
        EXPECT_EQ(RowCount(EventTablePath(unit.dir), {"Deleted <> (EventCode = 7)"}), 0);
        EXPECT_EQ(RunProgram("sqlite3", {EventTablePath(unit.dir), "PRAGMA integrity_check"}).output.trimmed(), "ok");
    }
}

TEST(Journview, PrintsAndKeepsItsOptionsAndRunsOnce)
{
    AddEvents(AddUnit(1, "North"), {19, 1}, 300);
    PrintToPdf();
    TGuiProgram program("Journview");
    const TControl main = program["frmMain"];
    main["lbUnits"].ClickItem("North");
    EXPECT_EQ(RunProgram("Journview").exitCode, 0);
    main["Pswds"].Click();
    EXPECT_FALSE(main["btnQuery"].IsShown());
    main["Conn"].Click();
    main["btnEventsNext"].Click();
    main["btnQuery"].Click();
    main["lblResults"].WaitForText("150");

    program.Answer("QPrintDialog", "Print");
    main["Print"].Click();
    ASSERT_TRUE(WaitFor([] { return PrintedFiles().size() == 1; }));
    SaveScreenshot(PdfPicture(PrintedFiles()[0]), "journview-printed");
    EXPECT_EQ(PdfText(PrintedFiles()[0]).count("Code 19"), 150);
    EXPECT_TRUE(PdfPages(PrintedFiles()[0]).value(1).contains(QRegularExpression("DATETIME +DESCRIPTION +Page 2")));
    // Coming back from the print dialog is no activation, coming back from About is.
    main["grdResults"].Press("Down");
    main.Screenshot("journview-result");
    main["About"].Click();
    program["FrmAbout"]["LogStatus"].SetChecked();
    program["FrmAbout"].Screenshot("journview-about");
    program["FrmAbout"]["Close"].Click();
    main["lbUnits"].WaitUntilShown();
    EXPECT_FALSE(main["Print"].IsEnabled());

    main["Close"].Click();
    EXPECT_EQ(program.Process().Wait(), 0);
    EXPECT_TRUE(Exists("EventLog.Log"));
    EXPECT_THAT(ReadLines("telvo.ini"),
                IsSupersetOf<QString>({"LogStatus=1", "ExportFieldNames=1", "Selected=|19||20||21||22||23|"}));
}

TEST(Journview, AMissingUnitTableIsReportedAndTheOperatorMayEnd)
{
    TGuiProgram program("Journview");
    program["Can't open Units.db"]["OK"].Click();
    program["Terminate the Application"]["Yes"].Click();
    EXPECT_EQ(program.Process().Wait(), 1);
}

} // namespace
} // namespace telvo::test
