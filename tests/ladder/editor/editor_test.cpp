#include "platform/core/ini_file.h"
#include "tests/gui/program.h"
#include "tests/ladder/editor/editor_fixture.h"
#include "tests/ladder/editor/sketch.h"
#include "tests/support/files.h"
#include "tests/support/pdf.h"
#include "tests/support/test_clock.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

namespace telvo::ladder {
namespace {

using namespace test;
using testing::Contains;
using testing::ElementsAre;

class Editor : public EditorTest {};

TEST(EditorSettings, AreSetBesideWhatTheOtherProgramsKeepThere)
{
    UpdateIni(SettingsPath(), [](TIniDocument& ini) {
        ini.WriteInt("Comm1", "Enabled", 1);
        ini.WriteInt("Ladder", "DisplayStatus", 1);
    }).OrThrow();
    WriteEditorSettings("UploadSource=1\r\nProgramComment=Pump = on\r\n");
    const TIniDocument ini = ReadIni(SettingsPath());
    EXPECT_EQ(ini.ReadInt("Comm1", "Enabled", 0), 1);
    EXPECT_EQ(ini.ReadInt("Ladder", "DisplayStatus", 0), 1);
    EXPECT_EQ(ini.ReadInt("Ladder", "UploadSource", 0), 1);
    EXPECT_EQ(ini.ReadString("Ladder", "ProgramComment"), "Pump = on");
    EXPECT_EQ(ini.ReadInt("Ladder", "ChildWindowState", 0), 2);
}

TEST_F(Editor, DrawsAndSavesAProgramByMouseAndKeys)
{
    Start(false);
    main.Menu({"File", "New Program"});
    DragFromPalette("btnNR", AtRung(0));
    DragFromPalette("btnXIC", At(Rung(0).LastNode()));
    DragFromPalette("btnBR", At(Rung(0).LastNode()));
    const TLadderObject& start = *Rung(0).LastNode().Prev()->Partner;
    DragFromPalette("btnXIO", At(*start.Next()));
    DragFromPalette("btnXIC", At(start.Branch->FirstNode()));
    gui.Answer("Output Instructions allowed only at end of main Rung");
    DragFromPalette("btnOTE", At(start.Branch->LastNode()));
    DragFromPalette("btnOTE", At(Rung(0).LastNode()));

    EditLabel(InstructionAt(Program(), 0, 0), Label::Title, "Start");
    EditLabel(InstructionAt(Program(), 0, 1), Label::Operand, "o,0,0");
    EditLabel(InstructionAt(Program(), 0, 2), Label::Title, "Stop");
    gui.Answer("Invalid UAF at entry position 3 <Source=I, Group=***, Element=***>");
    EditLabel(InstructionAt(Program(), 0, 2), Label::Operand, "I,99,1");
    Enter("I,0,1");
    EditLabel(InstructionAt(Program(), 0, 3), Label::Title, "Pump");
    view.PopupMenu({"Rung Title"}, AtRung(0));
    Enter("Pump|start");
    view.PopupMenu({"Rung Comment"}, AtRung(0));
    view["edtLabel"].Press("Esc");
    main.Screenshot("ladder-pump");

    gui.AnswerFile(HomePath("my pump"));
    main.Menu({"File", "Save Program*"});
    EXPECT_EQ(test::ReadFile("my_pump.ldr"), PumpFile);
    EXPECT_EQ(main["frmLadderProgram"].Text(), "Ladder Program - MY_PUMP");
    EXPECT_FALSE(Program().Modified);
}

TEST_F(Editor, TellsAScreenReaderEachInstructionWithItsLampsAsPainted)
{
    // The instructions of a branch come in the order of the program file: its lower path before its upper one.
    WriteProgram("lamps.ldr", {"XIC:I,0,1 ( XIO:I,0,2 / XIC:I,0,3 ) OTE:O,0,0", "XIC:N,0,2 CTU:N,0,5,3"});
    Start(false, "lamps");
    InstructionAt(Program(), 0, 0).Live = MonitorRecord{.energized = true};
    InstructionAt(Program(), 0, 1).Live = MonitorRecord{.energized = true};
    InstructionAt(Program(), 0, 3).Live = MonitorRecord{.energized = true};
    InstructionAt(Program(), 1, 1).Live = MonitorRecord{.energized = true, .done = true, .values = {3}};
    View().DrawProgram();
    main.Screenshot("ladder-lamps");
    EXPECT_THAT(view.PaintedParts(), ElementsAre(PaintedPart{"XIC I,0,1", "lit"}, PaintedPart{"XIC I,0,3", "lit"},
                                                 PaintedPart{"XIO I,0,2", "unlit"}, PaintedPart{"OTE O,0,0", "lit"},
                                                 PaintedPart{"XIC N,0,2", "unlit"},
                                                 PaintedPart{"CTU N,0", "lit, EN lit, DN lit, OV, CNT=3, PRE=3"}));
}

TEST_F(Editor, MovesCopiesChangesAndDeletes)
{
    WriteProgram("p.ldr", {"XIC:I,0,1 XIC:I,0,2 CTU:N,0,5,0", "EQU: OTE:O,0,1", "OTE:O,0,2"});
    Start(false, "p");
    view.Drag(At(InstructionAt(Program(), 0, 0)), At(Rung(1).FirstNode()));
    view.ClickAt(At(InstructionAt(Program(), 0, 0)));
    view.Press("Ctrl+X");
    view.PopupMenu({"Paste"}, At(Rung(2).FirstNode()));
    main["btnXIO"].Click();
    view.PopupMenu({"Change"}, At(InstructionAt(Program(), 1, 0)));

    gui.AnswerText("Enter the preset value", "25");
    view.PopupMenu({"Set preset ..."}, At(InstructionAt(Program(), 0, 0)));
    gui.WaitForAnswers();
    view.PopupMenu({"Edit Counter"}, At(InstructionAt(Program(), 0, 0)));
    Enter("N,4");

    // Clicking elsewhere accepts an entry, for the instruction that it was opened on.
    view.PopupMenu({"Edit A"}, At(InstructionAt(Program(), 1, 1)));
    view["edtLabel"].Type("n,4,6");
    view.ClickAt(At(InstructionAt(Program(), 1, 2)));
    EXPECT_EQ(main["lblContext"].Text(), "Rung : 2 - OTE");
    view.Press("Del");
    EXPECT_THAT(SketchOf(Program()), ElementsAre("CTU:N,4,5,25", "XIO:I,0,1 EQU:IZZ,N,4,6", "XIC:I,0,2 OTE:O,0,2"));

    gui.Answer("Syntax error on Rung 2 <Instruction UAF invalid>");
    main.Menu({"Program", "Syntax Check"});
    EXPECT_EQ(Program().FrameOf(InstructionAt(Program(), 1, 1)), Frame::Faulty);
    EXPECT_EQ(main["lblContext"].Text(), "SyntaxChecking file <P> failed");
}

TEST_F(Editor, ClosingNeverLosesChanges)
{
    WriteProgram("p.ldr", {"OTE:O,0,0"});
    WriteFile("a_b.ldr", "kept");
    Start(false, "p.ldr");
    view.ClickAt(At(InstructionAt(Program(), 0, 0), Label::Title), {.twice = true});
    gui.Answer("Can't close Window while <P> is in Edit mode");
    main.Close();
    view.ClickAt(AtRung(0));
    view.Press("Del");

    const auto closeAndSave = [&](const std::function<void()>& answers) {
        gui.Answer("Program <P> has changed, do you want to save it ?", "Yes");
        answers();
        main.Close();
        gui.WaitForAnswers();
        return !main.IsShown();
    };
    ASSERT_FALSE(closeAndSave([&] { gui.Answer("Save the Ladder Program", "Cancel"); }));
    ASSERT_FALSE(closeAndSave([&] {
        gui.AnswerFile(HomePath("a-b"));
        gui.Answer("a_b.ldr, which already exists", "No");
    }));
    WriteFile("x_y.ldr/obstacle", "");
    ASSERT_FALSE(closeAndSave([&] {
        gui.AnswerFile(HomePath("x y"));
        gui.Answer("ERROR: Saving X_Y");
    }));
    EXPECT_TRUE(closeAndSave([&] { gui.AnswerFile(HomePath("q")); }));
    EXPECT_EQ(test::ReadFile("a_b.ldr"), "kept");
    EXPECT_EQ(test::ReadFile("q.ldr"), "\x1A");
}

TEST_F(Editor, LoadsAndReloadsTheWindowsOwnFile)
{
    WriteProgram("site/p.ldr", {"OTE:O,0,1"});
    WriteProgram("p.ldr", {"OTE:O,0,2"});
    WriteFile("bad.ldr", QByteArray(PumpFile).replace("3=4|0|", "3=99|0|"));
    Start(false, HomePath("site/p.ldr"));
    const int narrow = InstructionAt(Program(), 0, 0).Place.width();
    gui.AnswerText("Enter width:", "18");
    main.Menu({"Edit", "Select Instruction width .."});
    EXPECT_THAT(SketchOf(Program()), ElementsAre("OTE:O,0,1"));
    EXPECT_EQ(InstructionAt(Program(), 0, 0).Place.width(), narrow / 12 * 18);

    gui.AnswerFile(HomePath("p.ldr"));
    gui.Answer("The Program is already loaded, overwrite it ?", "Yes");
    main.Menu({"File", "Load Program"});
    EXPECT_THAT(SketchOf(Program()), ElementsAre("OTE:O,0,2"));
    EXPECT_EQ(main["lblContext"].Text(), "1 Rung(s) containing 1 Instructions loaded");
    EXPECT_EQ(window->Workspace().Windows().size(), 1);

    gui.AnswerFile(HomePath("bad.ldr"));
    gui.Answer("ERROR: Loading BAD");
    main.Menu({"File", "Load Program"});
    main.Menu({"Window", "Tile"});
    main.Screenshot("ladder-tiled");
}

TEST_F(Editor, SearchesProfilesAndCounts)
{
    QStringList rungs(20, "XIC:I,0,1 OTE:O,0,1");
    WriteProgram("p.ldr", rungs << "XIC:I,0,0 ( XIO:I,0,1 / XIC:O,0,0 ) OTE:O,0,0");
    Start(false, "p", "LogStatus=1\r\nDisplayUsage=1\r\nDebugRunInstrDelay=0\r\nDebugRunRungDelay=0\r\n");
    main["First"].Click();
    EXPECT_TRUE(View().viewport()->rect().contains(At(InstructionAt(Program(), 20, 0))));
    gui.Answer("End of Program Reached");
    main["Next"].Click();
    main["edtSearch"].SetText("o,0,");
    gui.Answer("22 Ladder Objects Matched");
    main["All"].Click();

    main.Menu({"Program", "Execution profile"});
    EXPECT_TRUE(test::ReadFile("Ladder.Log").contains("Rung 21 has 2 path(s) through 5 instructions"));

    gui.When("frmProgStats", [](const TControl& statistics) {
        EXPECT_THAT(statistics["sgInstructions"].Rows(), Contains(QStringList{"XIC", "22"}));
        EXPECT_EQ(statistics["lblUafCount"].Text(), "4");
        statistics.Screenshot("ladder-statistics");
        statistics["Close"].Click();
    });
    main.Menu({"Program", "Compile and Upload"});
    EXPECT_EQ(main["lblContext"].Text(), "Compile Ok");
    EXPECT_TRUE(Exists("P.Lod"));
}

TEST_F(Editor, PrintsARangeOfRungsWithNoneSplit)
{
    QStringList rungs;
    for (int rung = 1; rung <= 45; ++rung) {
        const QString lowest = QString("XIC:B,%1,1").arg(rung);
        const int depth = rung == 20 ? 6 : rung % 3;
        rungs << QString("XIC:B,%1,0 ").arg(rung) + QString("( XIC:I,0,0 / ").repeated(depth) + lowest +
                     QString(" )").repeated(depth) + " OTE:O,0,0";
    }
    WriteProgram("p.ldr", rungs);
    Start(false, "p", "LogStatus=1\r\n");
    PrintToPdf();
    TestClock clock;
    clock.SetSpeed(20);
    const auto print = [&] {
        gui.When("QPrintDialog", [](const TControl& dialog) {
            dialog["Options >>"].Click();
            dialog["from"].SetText("3\t");
            dialog["to"].SetText("40\t");
            dialog["Print"].Click();
        });
        main.Menu({"File", "Print ..."});
    };
    print();

    ASSERT_EQ(PrintedFiles().size(), 1);
    const QStringList pages = PdfPages(PrintedFiles()[0]);
    SaveScreenshot(PdfPicture(PrintedFiles()[0]), "ladder-print");
    EXPECT_GT(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains("P:1 R:3")) << pages[0].toStdString();
    for (int rung = 1; rung <= 45; ++rung) {
        const QStringList withTop = pages.filter(QString("B,%1,0").arg(rung));
        EXPECT_EQ(withTop.size(), rung >= 3 && rung <= 40) << rung;
        EXPECT_EQ(pages.filter(QString("B,%1,1").arg(rung)), withTop) << rung;
    }
    // The log traces each band and each of its rungs.
    const QByteArray log = test::ReadFile("Ladder.Log");
    EXPECT_TRUE(log.contains("iRungStart=2, RungEnd=")) << log.toStdString();
    EXPECT_TRUE(log.contains("PaintRungs() i=2, iRungtop=0"));
    EXPECT_TRUE(log.contains("PaintRungs() i=39, "));
    EXPECT_FALSE(log.contains("PaintRungs() i=40, "));
    EXPECT_EQ(log.count("PrintBitmap, iPTop="), log.count("iRungStart="));

    // The clock stands, so the pause before the first band lasts until Esc.
    clock.SetSpeed(0);
    QObject::connect(&state, &TEditorState::StatusTextChanged, &state, [&](Panel, const QString& text) {
        if (text == "Printing Rung 3 ...") {
            gui.When("frmMain", [&](const TControl&) { view.Press("Esc"); });
            gui.Answer("Print aborted");
        }
    });
    print();
    EXPECT_EQ(PrintedFiles().size(), 1);
}

TEST(LadderProgram, RunsOnceAndKeepsItsSettings)
{
    const QByteArray comment(100, 'c');
    WriteEditorSettings("OffLineMode=1\r\nDisplayStatus=1\r\nInstructionWidth=20\r\nProgramComment=" + comment);
    WriteFile("elsewhere/Pump.ldr", PumpFile);
    TGuiProgram ladder("ladder", {"elsewhere/Pump.ldr"});
    ladder["ERROR: Can't open Units.db"]["OK"].Click();
    const TControl main = ladder["frmMain"];
    main["frmLadderProgram"].WaitForText("Ladder Program - PUMP");
    main.WaitForText("Telvo 7000 Ladder   < (OffLine) >*");
    EXPECT_EQ(RunProgram("ladder").exitCode, 0);

    ladder["frmProgMode"]["btnProgDesc"].Click();
    ladder["frmProgDesc"]["txtAuthor"].SetText(QString(30, 'a'));
    ladder["frmProgDesc"].Screenshot("ladder-description");
    ladder["frmProgDesc"]["btnOk"].Click();
    ladder["frmProgMode"]["btnOk"].Click();
    main.Menu({"Help", "About"});
    EXPECT_EQ(ladder["FrmAbout"]["lblTelvoUtl"].Text(), "1.0.0.17");
    ladder["FrmAbout"].Screenshot("ladder-about");

    main.Menu({"File", "Exit"});
    EXPECT_EQ(ladder.Process().Wait(), 0);
    const TIniDocument settings = ReadIni(SettingsPath());
    EXPECT_EQ(settings.ReadString("Ladder", "ProgramComment"), comment);
    EXPECT_EQ(settings.ReadString("Ladder", "ProgramAuthor"), QString(24, 'a'));
    EXPECT_EQ(settings.ReadString("Ladder", "InstructionWidth"), "12");
    EXPECT_EQ(settings.ReadString("Ladder", "DisplayStatus"), "1");
}

} // namespace
} // namespace telvo::ladder
