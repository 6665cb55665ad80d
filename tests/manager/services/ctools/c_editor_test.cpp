#include "manager/services/ctools/windows/c_editor.h"

#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "platform/core/file_names.h"
#include "tests/manager/fixtures/program/manager_program.h"
#include "tests/manager/fixtures/session/manager_fixture.h"
#include "tests/support/files.h"
#include "tests/support/pdf.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

namespace telvo::manager {
namespace {

using namespace test;
using testing::HasSubstr;

const QByteArray Source =
    QByteArray("int a;\r\nfloat b[ 2 ];\r\nmain()\r\n{\r\n\ta = 1; /* \xB0 */\r\n}\r\n//").leftJustified(1001, 'x');

class CEditor : public testing::Test {
protected:
    CEditor()
    {
        Settings().database.lastUnit = site.unitNumber;
        site.SetUpPort(0, [](TPortSettings& port) { port.packetRetries = 10; });
        site.dialogs.SetSpeed(5);
        editors.OpenEditor();
    }

    void Load(const QByteArray& source)
    {
        WriteFile("pump.c", source);
        gui.AnswerFile(HomePath("pump.c"));
        editor.Menu({"File", "Open"});
    }

    void Upload(const QString& verdict)
    {
        editor.Menu({"Program", "Upload"});
        progress["lblResult"].WaitForText(verdict);
    }

    QString UnitFile(const QString& name) const { return JoinPath(site.database.FindUnit(site.unitNumber)->dir, name); }

    TGui gui;
    TManagerFixture site;
    TCEditors editors{site.units, {}};
    const TControl editor = gui["frmCEditor"];
    const TControl progress = gui["frmCProgress"];
    const TControl control = gui["frmCStart"];
};

TEST_F(CEditor, ASourceComesBackAsItWasSent)
{
    Load(Source);
    Upload("No Errors");
    progress["btnOK"].Click();
    control["lblStatus"].WaitForText("Stopped");
    EXPECT_EQ(editor["lblSize"].Text(), "No Errors");
    editor.Screenshot("c-editor");
    EXPECT_EQ(test::ReadFile(UnitFile("cvar.dat")), "a\r\nb[0]\r\nb[1]\r\n");
    EXPECT_EQ(test::ReadFile(UnitFile("last.dat")), Source);
    control["btnOK"].Click();

    editor.Menu({"File", "New"});
    editor.Menu({"Program", "Download"});
    gui["frmCDownload"]["btnOK"].Click();
    editor["lblSize"].WaitForText("1001 bytes");
    gui.AnswerFile(HomePath("back.c"));
    editor.Menu({"File", "Save"});
    EXPECT_EQ(test::ReadFile("back.c"), Source);

    editor.Close();
    EXPECT_TRUE(site.units.Units().empty());
}

TEST_F(CEditor, ShowsTheCompilersVerdictByEitherMethod)
{
    Load(Source);
    SetLogOptions({.debugLevel = 9});
    site.remote.SetCompileResult(1, 7);
    for (const float version : {3.04F, 3.05F}) {
        site.remote.SetVersions(version, 1.95F);
        Upload("Semicolon Expected");
        progress.Screenshot("c-progress");
        progress["btnOK"].Click();
        editor["lblSize"].WaitForText("Semicolon Expected on line 7");
        EXPECT_FALSE(control.IsShown());
    }
    EXPECT_EQ(site.CountLogged("Using old C Progress"), 1);
    EXPECT_EQ(site.CountLogged("Using new C Progress"), 1);
}

TEST_F(CEditor, NeverTakesAnOldResultForANewOne)
{
    site.remote.SetWord(rig::at::CResult, 48);
    site.Connect();
    site.remote.Inject({.kind = rig::Fault::Exception, .count = rig::Fault::Always, .address = rig::at::CResult});
    Load(Source);
    Upload("-1 returned from compiler.");
    progress["btnOK"].Click();

    site.remote.HoldCProgram();
    Upload("Waiting For Compiler...");
    progress["btnAbort"].Click();
    progress["btnOK"].Click();
    editor["lblSize"].WaitForText("Canceled while waiting for compile.");
}

TEST_F(CEditor, RefusesWhatCannotBeUploadedAndOutlivesItsUnit)
{
    Load(QByteArray(32769, '{'));
    gui.Answer("C program exceeds maximum size. Size=32769 bytes", "Abort");
    editor.Menu({"Program", "Upload"});
    Load("int a;");
    gui.Answer("Error parsing variable names.");
    editor.Menu({"Program", "Upload"});

    Load(QByteArray(32768, '{'));
    site.remote.SetBaudRate(19200);
    editor.Menu({"Program", "Upload"});
    progress["lblStatus"].WaitForText("* of 135 packets...");
    gui.Answer("C Upload Error!");
    site.units.DisconnectAllUnits();
    progress["btnOK"].Click();
    EXPECT_EQ(editor["lblOnline"].Text(), "off-line");
}

TEST_F(CEditor, StartsStopsAndTestsTheProgram)
{
    site.remote.Install(rig::Upload::CSource, Source);
    site.remote.SetWord(rig::at::CValid, 1);
    gui.When("frmCSelect", [](const TControl& dialog) {
        dialog["Log in For Upload Only"].Click();
        dialog.Screenshot("c-select");
        dialog["OK"].Click();
    });
    editor.Menu({"Program", "Select Unit"});
    editor["Start/Stop Program"].Click();
    control["lblStatus"].WaitForText("Stopped");
    control["spnReloadRate"].SetText("25\t");
    control["btnStart"].Click();
    control["lblStatus"].WaitForText("Running");
    EXPECT_EQ(site.units.Units().front()->Map()[reg::CProgramReloadRate].AsInteger(), 25);
    control["btnStop"].Click();

    site.remote.SetRunResult(11, 4);
    gui.Answer("Run Time Error: Division by Zero on line 4");
    control["btnTestStart"].Click();
    gui.WaitForAnswers();

    site.remote.HoldCProgram();
    control["btnTestStart"].Click();
    control["lblStatus"].WaitForText("Test Run");
    control.Screenshot("c-control");
    site.remote.ClearFrames();
    control["btnTestAbort"].Click();
    EXPECT_EQ(site.remote.CountFrames({.function = rig::WriteRegister, .address = rig::at::CEnable}), 2);
    control["btnOK"].Click();
    EXPECT_TRUE(WaitFor([&] { return site.units.Units().empty(); }));
}

TEST_F(CEditor, PrintsEveryLine)
{
    PrintToPdf();
    Load(QByteArray("a = 1;\r\n").repeated(150) + QByteArray("word ").repeated(60) + "last");
    editor.Menu({"File", "Print..."});
    const QString text = PdfText(PrintedFiles().value(0));
    EXPECT_EQ(text.count("a = 1;"), 150);
    EXPECT_EQ(text.count("word"), 60);
}

TEST(CEditorInTheManager, InsertsAPointAndLetsTheManagerEndDuringACompilation)
{
    TSite site;
    site.unit.HoldCProgram();
    TManagerProgram manager;
    manager.Main()["btnC"].Click();
    const TControl editor = manager["frmCEditor"];
    editor.Menu({"Program", "Select Unit"});
    manager["frmCSelect"]["lstUnits"].Pick("Unit 1");
    manager["frmCSelect"]["OK"].Click();
    editor["lblOnline"].WaitForText("on-line");

    editor["memSource"].Type("{ ");
    editor.Menu({"Edit", "Insert UAF"});
    manager["Select a Data Point"]["lstPoints"].Pick("I,0,3*");
    manager["Select a Data Point"]["OK"].Click();
    editor["Upload Program"].Click();
    manager["frmCProgress"]["lblResult"].WaitForText("Waiting For Compiler...");
    EXPECT_THAT(site.unit.Uploaded(rig::Upload::CSource).toStdString(), HasSubstr("{ Input,0,3"));
    EXPECT_EQ(manager.Process().Terminate(), 0);
}

TEST(AcceptanceCEditor, TellsTheUnitOnlineWhenTheManagerHasItOnline)
{
    TSite site;
    TManagerProgram manager;
    manager.Connect("Unit 1");
    manager.Main()["btnC"].Click();
    const TControl editor = manager["frmCEditor"];
    editor.Menu({"Program", "Select Unit"});
    const TControl select = manager["frmCSelect"];
    select["lstUnits"].Pick("Unit 1");
    select["rbUploadOnly"].Click();
    select["OK"].Click();
    editor["lblOnline"].WaitForText("on-line");
    manager.Disconnect("Unit 1");
    editor["lblOnline"].WaitForText("off-line");
    EXPECT_EQ(manager.Process().Terminate(), 0);
}

} // namespace
} // namespace telvo::manager
