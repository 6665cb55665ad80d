#include "mimic/file/filer.h"
#include "mimic/shell/main_window.h"
#include "platform/core/ini_file.h"
#include "tests/gui/program.h"
#include "tests/mimic/fixtures/screen_fixture.h"
#include "tests/rig/data_server/data_server.h"
#include "tests/support/files.h"
#include "tests/support/pdf.h"

#include <gmock/gmock.h>

namespace telvo::mimic {
namespace {

using test::HomePath;
using test::WaitFor;
using testing::HasSubstr;

constexpr test::Mouse RightClick{.button = Qt::RightButton};

class Program : public testing::Test {
protected:
    Program()
    {
        test::SetSettings("Mimicrun", {{"Designing", "0"}, {"LogStatus", "1"}, {"TelvoTimeSlice", "10"}});
        server.HangUpUnusedUnits();
        const TRecordingHost host;
        TfrmRTForm screen;
        TTelvo& unit = AddUnit(screen, "North \"7\"", 1);
        AddPoint<TDataPointLabel>(screen, &unit, "V,3,0");
        AddPoint(screen, &unit, "V,3,0").SetName("Level");
        AddPoint(screen, &unit, "O,0,1").SetName("Pump");
        AddPoint(screen, &unit, "B,1,2").SetName("Flag");
        AddPoint<TDataPointShape>(screen, &unit, "I,0,0").SetName("Door");
        WriteScreenFile(HomePath("Plant.7KF"), screen, "Plant").OrThrow();
    }

    bool WasAsked(const QString& request)
    {
        return WaitFor([&] { return server.Requests().contains(request); });
    }

    rig::TDataServer server{1};
};

TEST_F(Program, RunsAScreenForcesAnOutputAndEndsWithTheManager)
{
    server.Describe(1, "V,3,0", "Wet well level");
    test::TGuiProgram program("Mimicrun", {HomePath("Plant.7KF")});
    const test::TControl screen = program["Plant - (Run) "].WaitUntilShown();
    screen["DataPointLabel1"].WaitForText("Wet well level");
    server.Store(1, "V,3,0", 12.5);
    screen["Level"].WaitForText("12.50");
    screen.Screenshot("mimic-screen");
    program["frmRTEditor"].Screenshot("mimic-main");
    EXPECT_EQ(test::RunProgram("Mimicrun").exitCode, 0);

    const test::TControl dialog = program["Force Datapoint"];
    screen["Pump"].Click(RightClick);
    EXPECT_FALSE(dialog["btnUnForce"].IsEnabled());
    dialog["edtValue"].Type("x\n");
    program["Bad input"]["OK"].Click();
    dialog["edtValue"].SetText("1");
    dialog["btnForce"].Click();
    EXPECT_TRUE(WasAsked("force 1 O,0,1 1"));

    server.Store(1, "O,0,1", 1, 1);
    screen["Pump"].Click(RightClick);
    EXPECT_EQ(dialog["lblValue"].Text(), "1.00*");
    dialog.Screenshot("mimic-force");
    dialog["btnUnForce"].Click();
    EXPECT_TRUE(WasAsked("unforce 1 O,0,1"));

    screen["Flag"].Click(RightClick);
    dialog["edtValue"].Type("0.5");
    dialog["btnForce"].Click();
    program["UAF type B,1,2 can't be forced to 0.50"]["OK"].Click();
    screen["Door"].Click(RightClick);
    program["UAF type I,0,0 can't be forced"]["OK"].Click();
    EXPECT_EQ(server.Requests().filter(QRegularExpression("^force")).size(), 1);

    program["frmRTEditor"].Menu({"File", "Running"});
    program["Can't change the Form <Plant> from Run to Design mode."]["OK"].Click();
    EXPECT_TRUE(screen.IsShown());

    server.CloseClients();
    EXPECT_EQ(program.Process().Wait(), 0);
    EXPECT_EQ(server.Subscribed(1), QStringList());
    EXPECT_EQ(server.Requests().last(), "close 1");
    EXPECT_FALSE(ReadIni(SettingsPath()).ReadBool("Mimicrun", "Designing", true));
    const std::string log = test::ReadFile("RTLog.Log").toStdString();
    EXPECT_THAT(log, HasSubstr("Unit<1>:UAF<V,3,0> updated to <12.50>\r\n"));
    EXPECT_TRUE(log.ends_with("Log stopped\r\n"));
}

TEST_F(Program, TheStatusWindowSwitchesTheScreenAndExportsItsUnits)
{
    test::PrintToPdf();
    test::TGuiProgram program("Mimicrun", {HomePath("Plant.7KF"), "/d"});
    const test::TControl main = program["frmRTEditor"];
    program["Plant - (Design) "].WaitUntilShown();
    main.Menu({"File", "TelvoStatus"});
    const test::TControl status = program["Mimicrun Telvo status for Form <Plant>"];
    status["Go Online"].Click();
    program["Plant - (Run) "].WaitUntilShown();
    ASSERT_TRUE(WaitFor([&] { return status["sgTelvos"].Rows().value(0).value(2) == "Connected"; }));
    status.Screenshot("mimic-status");
    main.Menu({"Help", "About"});
    program["* - About"]["lblFormStatus"].WaitForText("Run");
    program["* - About"].Screenshot("mimic-about");

    status["Go Offline"].Click();
    program["Plant - (Design) "].WaitUntilShown();
    EXPECT_EQ(server.Subscribed(1), QStringList());
    status["Clear"].Click();
    status["ExportFieldNames"].SetChecked();
    program.AnswerFile(HomePath("units"));
    status["File"].Click();
    ASSERT_TRUE(WaitFor([] { return test::Exists("units.txt"); }));
    EXPECT_EQ(test::ReadLines("units.txt"),
              QStringList({R"("Name","Type","Status","Conns","Disconns","Aborts","LastConned","LastDisconned",)"
                           R"("Online","QuedWrites")",
                           R"("North "7"","Local","Disconnected","0","0","0","","","0:0:0","0")"}));

    status["Print"].Click();
    program["QPrintDialog"]["Print"].Click();
    main.Menu({"File", "Print"});
    program["QPrintDialog"]["Print"].Click();
    main.Close();
    EXPECT_EQ(program.Process().Wait(), 0);
    ASSERT_EQ(test::PrintedFiles().size(), 2);
    EXPECT_THAT(test::PdfText(test::PrintedFiles()[0]).simplified().toStdString(),
                HasSubstr("QuedWrites Page 1 North \"7\" Local Disconnected"));
}

/// The program's main window in the test's own process, with the plant open for design.
class ProgramWindow : public Program {
protected:
    static TfrmRTForm& OpenPlant(TfrmRTEditor& window)
    {
        window.Start({HomePath("Plant.7KF"), "/D"});
        return *window.Screens().CurrentScreen();
    }

    test::TGui gui;
    TfrmRTEditor window;
    TScreenManager& screens = window.Screens();
    TfrmRTForm& plant = OpenPlant(window);
};

TEST_F(ProgramWindow, EditsAreNeverLostAndDeleteTakesTheScreensOwnFile)
{
    screens.OpenFile(HomePath("PLANT.7kf"));
    EXPECT_EQ(window.StatusText(), "The Form <PLANT> is already loaded");
    screens.New();
    screens.New();
    EXPECT_EQ(screens.CurrentScreen()->ScreenName, "New_1");

    screens.CurrentScreen()->Designer()->Modified = true;
    gui.Answer("The Form <New_1> has changed", "Yes");
    gui.Answer("QFileDialog", "Cancel");
    EXPECT_FALSE(window.close());
    EXPECT_EQ(screens.OpenScreens().size(), 3u);

    // A file where its folder would have to be.
    test::WriteFile("blocked", "");
    gui.Answer("The Form <New_1> has changed", "Yes");
    gui.AnswerFile(HomePath("blocked/Draft"));
    gui.Answer("Not a directory> saving Form <Draft>");
    EXPECT_FALSE(screens.CloseAll());
    EXPECT_EQ(screens.OpenScreens().size(), 3u);
    EXPECT_EQ(screens.CurrentScreen()->ScreenName, "New_1");

    test::WriteFile("other/Plant.7KF", "another plant");
    gui.Answer("The Form <New_1> has changed", "Yes");
    gui.AnswerFile(HomePath("other/Draft"));
    gui["frmRTEditor"].Menu({"File", "Close"});
    EXPECT_TRUE(test::ReadFile("other/Draft.7KF").startsWith(QByteArray("\xff\x0a\0DRAFT", 8)));
    EXPECT_EQ(window.Options.dataDir, HomePath("other"));

    gui.Answer("Do you want to delete the file <Plant> ?", "Yes");
    screens.Delete(plant);
    EXPECT_FALSE(test::Exists("Plant.7KF"));

    gui.Answer("Exception <Invalid stream format> loading Form <Plant>");
    screens.OpenFile(HomePath("other/Plant.7KF"));
    gui.Answer("Can't Run <Plant>, no Telvo units defined");
    screens.SwitchMode();
    gui["Plant - (Cannot Run) "].WaitUntilShown();
    EXPECT_EQ(screens.CurrentScreen()->State, TRTFormState::Design);
    EXPECT_TRUE(window.close());
}

TEST_F(ProgramWindow, KeepsTheValuesOfTheRunningScreenWhileAnotherIsCurrent)
{
    screens.SwitchMode();
    ASSERT_TRUE(WaitFor([&] { return plant.State == TRTFormState::Run; }));
    ASSERT_TRUE(WaitFor([&] { return server.Subscribed(1).contains("V,3,0"); }));

    screens.New();
    server.Store(1, "V,3,0", 4.5);
    ASSERT_TRUE(WaitFor([] { return test::ReadFile("RTLog.Log").contains("updated to <4.50>"); }));
    screens.SetForm(&plant, true);
    const auto& level = dynamic_cast<const TDataPointValue&>(*plant.FindComponent("Level"));
    EXPECT_TRUE(WaitFor([&] { return level.Caption() == "4.50"; }));
    EXPECT_TRUE(window.close());
}

} // namespace
} // namespace telvo::mimic
