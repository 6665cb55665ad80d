#include "mimic/script/component/script.h"

#include "mimic/file/filer.h"
#include "mimic/model/host.h"
#include "mimic/points/data_points.h"
#include "mimic/screen/screen_form.h"
#include "mimic/shell/registration.h"
#include "tests/gui/program.h"
#include "tests/rig/data_server/data_server.h"
#include "tests/support/files.h"
#include "tests/support/test_clock.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

namespace telvo::mimic {
namespace {

using enum TLanguage;
using enum TScriptState;
using test::HomePath;
using test::WaitFor;

class Script : public testing::Test, public THost {
protected:
    Script()
    {
        RegisterScreenClasses();
        script = &screen->Add<TScript>();
        label = &screen->Add(*FindClass("TLabel"));
        label->Set("Top", 70);
    }

    void ShowMessage(const QString& text) override { messages += text; }

    void Give(TLanguage language, const QByteArray& source)
    {
        test::WriteFile("pumps.txt", source);
        script->SetLanguage(language);
        script->SetFileName(HomePath("pumps.txt"));
    }

    void RunToItsEnd()
    {
        script->SetScriptState(ssRun);
        ASSERT_TRUE(WaitFor([&] { return script->Get("ScriptState") == ToValue(ssIdle); }));
    }

    /// Does it from inside the script's wait.
    void OnceRunning(std::function<void()> action)
    {
        watcher.disconnect();
        QObject::connect(&watcher, &Timer::Fired, [this, action] {
            if (RunningScripts > 0) {
                watcher.Stop();
                action();
            }
        });
        watcher.Start(std::chrono::milliseconds(50));
    }

    QString Caption() const { return std::get<QString>(label->Get("Caption")); }

    TestClock clock;
    test::TGui gui;
    std::unique_ptr<TfrmRTForm> screen = std::make_unique<TfrmRTForm>();
    TScript* script;
    TComponent* label;
    Timer watcher;
    QStringList messages;
};

/// Each loops until it is stopped, and then shows the text "done".
const std::pair<TLanguage, const char*> Loops[] = {
    {VB_Script, "Dim done\nSub EntryProc\nDo Until done\nLabel1.Caption = SU.ElapsedSecs\nLoop\n"
                "MsgBox \"done\"\nEnd Sub\nSub ExitProc\ndone = True\nEnd Sub"},
    {Java_Script,
     "var done;\nfunction EntryProc() { while (!done) Label1.Caption = SU.ElapsedSecs; ShowMessage('done'); }\n"
     "function ExitProc() { done = true; }"},
    {Delphi_Script,
     "var done: Boolean;\nprocedure EntryProc; begin while not done do Label1.Caption := SU.ElapsedSecs;\n"
     "ShowMessage('done') end;\nprocedure ExitProc; begin done := True end;"},
};

class LoopingScript : public Script, public testing::WithParamInterface<int> {};
INSTANTIATE_TEST_SUITE_P(EachLanguage, LoopingScript, testing::Range(0, 3));

TEST_P(LoopingScript, UpdatesALabelWhileLiveValuesMoveAndStopsThroughItsExitProcedure)
{
    clock.SetSpeed(1);
    rig::TDataServer server{1};
    server.HangUpUnusedUnits();
    test::WriteFile("telvo.ini", "[Mimicrun]\r\nDesigning=0\r\nTelvoTimeSlice=10\r\n");
    Give(Loops[GetParam()].first, Loops[GetParam()].second);
    script->Set("AutoRunDelay", 1);
    auto& unit = screen->Add<TTelvo>();
    unit.SetUnitIndex(1);
    unit.Set("Left", 200);
    auto& level = screen->Add<TDataPointValue>();
    level.Set("Top", 100);
    level.UAF.SetUAF("V,3,0");
    level.UAF.SetTelvo(&unit);
    WriteScreenFile(HomePath("Plant.7KF"), *screen, "Plant").OrThrow();

    test::TGuiProgram program("Mimicrun", {HomePath("Plant.7KF")});
    const test::TControl window = program["Plant - (Run) "].WaitUntilShown();
    ASSERT_TRUE(WaitFor([&] { return window["Stop"].IsEnabled(); }));
    const QImage time = window["Label1"].Picture();
    const QImage value = window[level.Name()].Picture();
    server.Store(1, "V,3,0", 12.5);
    EXPECT_TRUE(WaitFor([&] { return window["Label1"].Picture() != time && window[level.Name()].Picture() != value; }));
    window.Screenshot("script-running");

    window["Stop"].Click();
    program["done"]["OK"].Click();
    EXPECT_TRUE(WaitFor([&] { return window["Run"].IsEnabled(); }));
    // The manager's end must not wait for a loop.
    window["Run"].Click();
    ASSERT_TRUE(WaitFor([&] { return window["Stop"].IsEnabled(); }));
    EXPECT_EQ(program.Messages(), QStringList{"done"});
    server.CloseClients();
    EXPECT_EQ(program.Process().Wait(), 0);
}

TEST_P(LoopingScript, EndsWhenItsExitProcedureFailsOrItsScreenGoes)
{
    clock.SetSpeed(10);
    Give(Loops[GetParam()].first, Loops[GetParam()].second);
    script->Set("ExitProc", QString("Absent"));
    OnceRunning([&] { script->SetScriptState(ssStop); });
    RunToItsEnd();
    EXPECT_EQ(messages, QStringList{"Stop Failed"});

    script->Set("ExitProc", QString("ExitProc"));
    OnceRunning([&] { TComponent::Discard(std::move(screen)); });
    script->SetScriptState(ssRun);
    EXPECT_TRUE(WaitFor([&] { return !screen && RunningScripts == 0; }));
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(Script, ReachesPropertiesPartsAndConstantsWithFreshGlobals)
{
    clock.SetSpeed(20);
    const std::pair<TLanguage, const char*> sources[] = {
        {VB_Script,
         "Dim n\nSub EntryProc\nn = n + 1\nWith label1.Font\n.Color = clRed\n.Style = Array(fsItalic)\nEnd With\n"
         "Label1.Caption = n & Script1.RunSema\nLabel1.Align = 99\nEnd Sub"},
        {Java_Script,
         "var n;\nfunction EntryProc() {\nn = (n || 0) + 1;\nvar font = Label1.Font;\nfont.Color = clRed;\n"
         "font.Style = [fsItalic];\n\nLabel1.Caption = n + '' + Script1.RunSema;\nLabel1.Align = 99;\n}"},
        {Delphi_Script,
         "var n;\nprocedure EntryProc; begin\nInc(n);\nwith Label1, Font do begin\nColor := clRed;\n"
         "Style := Style + [fsItalic];\nend;\nLabel1.Caption := n * 10 + Script1.RunSema;\nLabel1.Align := 99\nend;"},
    };
    for (const auto& [language, source] : sources) {
        label->Set("Font.Color", 0);
        label->Set("Font.Style", 0);
        label->Set("Caption", QString());
        Give(language, source);
        RunToItsEnd();
        messages.clear();
        RunToItsEnd();
        EXPECT_EQ(Caption(), "11") << source;
        EXPECT_EQ(label->Get("Font.Color"), ToValue(clRed));
        EXPECT_EQ(label->Get("Font.Style"), Value(int(TFont::fsItalic)));
        EXPECT_EQ(messages,
                  (QStringList{language == Java_Script ? "Error at line 9 char 1." : "Error at line 9 char 8.",
                               "Run Failed"}));
    }
}

TEST_F(Script, ThatNeverYieldsIsAborted)
{
    clock.SetSpeed(100);
    for (const auto& [language, source] : {std::pair(VB_Script, "On Error Resume Next: Do: Loop"),
                                           std::pair(Java_Script, "for (;;) try { for (;;); } catch (e) {}")}) {
        messages.clear();
        Give(language, source);
        RunToItsEnd();
        EXPECT_THAT(messages, testing::Contains("Run Failed"));
    }
}

TEST_F(Script, RunsByItselfButNotWhileTheLiveUpdateStarts)
{
    Give(VB_Script, "Sub EntryProc: Label1.Tag = Label1.Tag + 1: End Sub");
    script->Set("AutoRunDelay", 2);
    script->Set("AutoRunInterval", 3);
    script->Loaded();
    int ticks = 0;
    QObject::connect(script->findChild<Timer*>(), &Timer::Fired, [&] { ++ticks; });
    const auto runsAfter = [&](int seconds) {
        while (seconds-- > 0) {
            clock.Advance(std::chrono::seconds(1));
            EXPECT_TRUE(WaitFor([&, before = ticks] { return ticks > before; }));
        }
        return std::get<int>(label->Get("Tag"));
    };
    EXPECT_EQ(runsAfter(2), 0);
    EXPECT_EQ(runsAfter(1), 1);
    EXPECT_EQ(runsAfter(3), 1);
    screen->State = TRTFormState::StartRun;
    EXPECT_EQ(runsAfter(2), 1);
    screen->State = TRTFormState::Run;
    EXPECT_EQ(runsAfter(1), 2);
}

TEST_F(Script, EditorChecksSavesAndKeepsEditsThatWereNotSaved)
{
    gui.When("New script", [&](const test::TControl& editor) {
        script->SetScriptState(ssRun);
        EXPECT_FALSE(editor["btnHelp"].IsEnabled());
        editor["DCMemo"].Type("Sub EntryProc ' starts\n\tMsgBox \"a\" & 12 +\nEnd Sub");
        gui.Answer("Syntax error on Line 2, position 21");
        gui.Answer("Syntax Error");
        editor["btnSyntaxCheck"].Click();
        editor.Screenshot("script-editor");
        editor["DCMemo"].Type("1");
        gui.Answer("Syntax Check Ok");
        editor["btnSyntaxCheck"].Click();

        gui.Answer("The script has changed", "Yes");
        gui.Answer("Save the VBScript source file", "Cancel");
        editor["btnClose"].Click();
        EXPECT_TRUE(editor.IsShown());
        gui.Answer("The script has changed", "Yes");
        gui.AnswerFile(HomePath("new"));
        editor["btnClose"].Click();
    });
    script->Edit(nullptr);
    EXPECT_EQ(test::ReadFile("new.vbs"), "Sub EntryProc ' starts\r\n   MsgBox \"a\" & 12 +1\r\nEnd Sub");
    EXPECT_EQ(script->Get("ScriptState"), ToValue(ssIdle));

    gui.When("new.vbs", [&](const test::TControl& editor) {
        editor["DCMemo"].Type("x");
        gui.Answer("The script has changed", "No");
        editor.Close();
    });
    script->Edit(nullptr);
    EXPECT_EQ(script->Get("FileName"), Value(HomePath("new.vbs")));
    script->SetLanguage(Java_Script);
    EXPECT_EQ(script->Get("EditScript"), Value(QString("Empty")));
}

} // namespace
} // namespace telvo::mimic
