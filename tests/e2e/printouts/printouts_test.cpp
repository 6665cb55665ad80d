// Every printout keeps all its text on the paper, on A4 and Letter, upright and on its side.

#include "common/schemas/database_location.h"
#include "common/schemas/unit_schema.h"
#include "mimic/file/filer.h"
#include "platform/core/files.h"
#include "tests/gui/program.h"
#include "tests/manager/fixtures/program/manager_program.h"
#include "tests/manager/fixtures/screens/screen_fixture.h"
#include "tests/mimic/fixtures/screen_fixture.h"
#include "tests/rig/data_server/data_server.h"
#include "tests/support/files.h"
#include "tests/support/pdf.h"
#include "tests/support/wait.h"
#include "tests/viewers/site/site.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

using namespace manager;
using testing::IsEmpty;

struct PageSetup {
    QString paper;
    QPageLayout::Orientation orientation;
};

const PageSetup PageSetups[] = {{"A4", QPageLayout::Portrait},
                                {"A4", QPageLayout::Landscape},
                                {"Letter / ANSI A", QPageLayout::Portrait},
                                {"Letter / ANSI A", QPageLayout::Landscape}};

std::string Described(const PageSetup& setup)
{
    return (setup.paper + (setup.orientation == QPageLayout::Landscape ? " landscape" : " portrait")).toStdString();
}

/// Prints once on each page setup through `print`, which answers the dialog that it opens with the driver, and checks
/// that each document holds `words` and nothing beyond the edge of its pages.
void PrintsWhole(TDriver& driver, const std::function<void()>& print, const QStringList& words, const QString& name)
{
    for (const PageSetup& setup : PageSetups) {
        const qsizetype before = PrintedFiles().size();
        driver.AnswerPrint(setup.paper, setup.orientation);
        print();
        ASSERT_TRUE(WaitFor([&] { return PrintedFiles().size() > before; })) << Described(setup);
        const QString document = PrintedFiles().last();
        EXPECT_THAT(PdfWordsOffThePage(document), IsEmpty()) << Described(setup);
        const QString text = PdfText(document);
        for (const QString& word : words)
            EXPECT_TRUE(text.contains(word)) << Described(setup) << ": " << word.toStdString();
        const QImage page = PdfPicture(document);
        const QString setupName = QString::fromStdString(Described(setup)).replace(QRegularExpression("\\W+"), "-");
        SaveScreenshot(page, QString("printout-%1-%2").arg(name, setupName));
        EXPECT_EQ(page.width() > page.height(), setup.orientation == QPageLayout::Landscape) << Described(setup);
    }
}

TEST(AcceptancePrintouts, TheVoiceConfigurationReport)
{
    TScreenFixture site;
    PrintToPdf();
    site.Set(reg::NumberOfPhrases, 4);
    site.SetText(reg::VoiceDescription(0), "Wet well high, pump 12 on");
    site.SetPoint(reg::VoiceStatusSourceUaf(3), "I,0,12");
    site.Set(reg::VoiceStatusNumber(0), 3);
    site.Set(reg::VoiceAlarmNumber(0), 12);
    site.Set(reg::VoiceLastTimeRecorded(0), 800'000'000);
    site.OpenWindow(Access::StatusOnly);
    const TControl voice = site.Open(ScreenKind::Voice);
    voice["pgVoice"].Pick("Custom Voice");
    PrintsWhole(
        site.gui, [&] { voice["Print"].Click(); }, {"Last Recorded", "Wet well high", "2023", "- never -"}, "voice");
}

TEST(AcceptancePrintouts, TheUnitsProgramming)
{
    // The last register that the manager reads of a unit when it connects.
    constexpr int LastSeeded = 0xE926;
    PrintToPdf();
    // A line fast enough for the connect to read the whole unit soon.
    TSite site({.baudRate = 115200});
    site.unit.SetText(rig::at::Alarm(0).name, rig::at::NameSize, "Wet well high level");
    site.unit.SetLong(rig::at::Alarm(0).source, rig::PointCode("V,3,0"));
    TManagerProgram manager;
    manager.Connect("Unit 1");
    site.unit.WaitForFrames(1, {.address = LastSeeded});
    PrintsWhole(
        manager,
        [&] {
            manager["frmTelvoMain"].Menu({"File", "miPrintProgramming"});
        },
        {"Programming Printout for Unit 1", "Wet well high level"}, "programming");
    EXPECT_EQ(manager.Exit(), 0);
}

TEST(AcceptancePrintouts, TheDataLogViewersResultAndGraph)
{
    PrintToPdf();
    AddDataLog(AddUnit(1, "North").number, {"Level", "Flow", "Amps", "Pressure", "Speed", "Torque", "Current"}, 200);
    TGuiProgram program("Histview");
    const TControl wizard = program["frmSelectUafs"];
    wizard["lbUnits"].ClickItem("North", {.twice = true});
    wizard["lbUafs"].ClickCell(0, 0, {.twice = true});
    wizard["btnRun"].Click();
    const TControl main = program["FrmDatalog"];
    main["lblResults"].WaitForText("200");
    PrintsWhole(
        program, [&] { main["Print"].Click(); }, {"CURRENT", "Page 1", "3/1/2024 12:15:00 AM"}, "readings");
    main["Graph"].Click();
    const TControl graph = program["*Query Graph*"];
    PrintsWhole(
        program, [&] { graph["Print"].Click(); }, {"LEVEL", "CURRENT"}, "graph");
    graph["Close"].Click();
}

TEST(AcceptancePrintouts, TheEventLogViewersResult)
{
    PrintToPdf();
    AddEvents(AddUnit(1, "North"), {7, 1}, 150);
    TGuiProgram program("Journview");
    const TControl main = program["frmMain"];
    main["lbUnits"].ClickItem("North", {.twice = true});
    main["btnQuery"].Click();
    main["lblResults"].WaitForText("150");
    PrintsWhole(
        program, [&] { main["Print"].Click(); }, {"Code 7", "Code 1"}, "events");
}

TEST(AcceptancePrintouts, TheLadderProgram)
{
    PrintToPdf();
    SetSettings("Ladder", {{"ChildWindowState", "2"}});
    WriteFile("pump.ldr", "[Rung 0]\r\nTitle=Pump start\r\nComment=\r\n0=3|0|RungNode\r\n1=6|0|XIC|I,0,0|Start|\r\n"
                          "2=3|0|RungNode\r\n3=4|0|BranchStart\r\n4=3|1|RungNode\r\n5=6|1|XIC|O,0,0||\r\n"
                          "6=3|1|RungNode\r\n7=3|0|RungNode\r\n8=7|0|XIO|I,0,1|Stop|\r\n9=3|0|RungNode\r\n"
                          "10=5|0|BranchEnd\r\n11=3|0|RungNode\r\n12=8|0|OTE|O,0,0|Pump|\r\n13=3|0|RungNode\r\n\x1A");
    const DatabaseLocation location = ReadDatabaseLocation();
    MakeFolder(location.folder).OrThrow();
    TTable::Create(location.unitTable, UnitTableSchema()).OrThrow();
    TGuiProgram ladder("ladder", {"pump"});
    ladder["frmProgMode"]["OffLine"].Click();
    ladder["frmProgMode"]["btnOk"].Click();
    const TControl main = ladder["frmMain"];
    PrintsWhole(
        ladder,
        [&] {
            main.Menu({"File", "Print ..."});
        },
        {"P:1 R:1", "I,0,1", "Pump"}, "ladder");
}

TEST(AcceptancePrintouts, TheDisplayProgramsStatusWindow)
{
    rig::TDataServer server{1};
    server.HangUpUnusedUnits();
    PrintToPdf();
    SetSettings("Mimicrun", {{"Designing", "0"}});
    {
        const mimic::TRecordingHost host;
        mimic::TfrmRTForm screen;
        mimic::TTelvo& unit = mimic::AddUnit(screen, "North pumping station, the long way round", 1);
        mimic::AddPoint(screen, &unit, "V,3,0").SetName("Level");
        mimic::WriteScreenFile(HomePath("Plant.7KF"), screen, "Plant").OrThrow();
    }
    TGuiProgram program("Mimicrun", {HomePath("Plant.7KF"), "/d"});
    program["frmRTEditor"].Menu({"File", "TelvoStatus"});
    const TControl status = program["Mimicrun Telvo status for Form <Plant>"];
    PrintsWhole(
        program, [&] { status["Print"].Click(); }, {"QuedWrites", "Page 1", "the long way round"}, "status");
}

} // namespace
} // namespace telvo::test
