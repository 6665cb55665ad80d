#include "mimic/script/component/script.h"

#include "kits/speech/speechkit.h"
#include "mimic/file/filer.h"
#include "mimic/model/host.h"
#include "mimic/points/data_points.h"
#include "mimic/screen/screen_form.h"
#include "mimic/shell/registration.h"
#include "tests/gui/program.h"
#include "tests/mimic/fixtures/clip_file.h"
#include "tests/rig/data_server/data_server.h"
#include "tests/support/files.h"
#include "tests/support/test_clock.h"
#include "tests/support/wait.h"
#include "tests/support/wave_file.h"

#include <QFile>

#include <dlfcn.h>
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
    bool IsLiveUpdateStarting() const override { return liveUpdateStarting; }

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
    bool liveUpdateStarting = false;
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
    test::SetSettings("Mimicrun", {{"Designing", "0"}, {"TelvoTimeSlice", "10"}});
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
    // The interval has run down again, but the main window is starting the live update.
    liveUpdateStarting = true;
    EXPECT_EQ(runsAfter(4), 2);
    liveUpdateStarting = false;
    EXPECT_EQ(runsAfter(1), 3);
}

TEST_F(Script, KeepsItsPropertiesWithinTheirRules)
{
    for (const auto& [given, kept] : {std::pair(1, 10), {2, 2}, {1000, 1000}, {1001, 10}, {-5, 10}}) {
        script->Set("TimeSliceTicks", given);
        EXPECT_EQ(script->Get("TimeSliceTicks"), Value(kept)) << given;
    }
    script->Set("AutoRunDelay", -3);
    script->Set("AutoRunInterval", -1);
    EXPECT_EQ(script->Get("AutoRunDelay"), Value(0));
    EXPECT_EQ(script->Get("AutoRunInterval"), Value(0));

    const QByteArray source = "procedure EntryProc; begin Label1.Tag := 1 end;";
    Give(Delphi_Script, source);
    EXPECT_EQ(script->Get("EditScript"), Value(QString("pumps.txt")));
    // A request to run a file that has gone waits until it is back.
    clock.SetSpeed(10);
    ASSERT_TRUE(QFile::remove(HomePath("pumps.txt")));
    int ticks = 0;
    QObject::connect(script->findChild<Timer*>(), &Timer::Fired, [&] { ++ticks; });
    script->SetScriptState(ssRun);
    ASSERT_TRUE(WaitFor([&] { return ticks >= 2; }));
    EXPECT_EQ(script->Get("ScriptState"), ToValue(ssRun));
    test::WriteFile("pumps.txt", source);
    ASSERT_TRUE(WaitFor([&] { return script->Get("ScriptState") == ToValue(ssIdle); }));
    EXPECT_EQ(label->Get("Tag"), Value(1));

    script->SetFileName(HomePath("gone.pas"));
    EXPECT_EQ(script->Get("FileName"), Value(QString()));
    EXPECT_EQ(script->Get("EditScript"), Value(QString("Empty")));
}

TEST_F(Script, ReportsRunawayRecursionInItsLineAndRunsAgain)
{
    clock.SetSpeed(20);
    const std::pair<TLanguage, const char*> sources[] = {
        {VB_Script, "Sub EntryProc\n' calls itself\nEntryProc\nEnd Sub"},
        {Java_Script, "function EntryProc() {\n// calls itself\nEntryProc(); }"},
        {Delphi_Script, "procedure EntryProc;\nbegin { calls itself }\nEntryProc end;"},
    };
    for (const auto& [language, source] : sources) {
        Give(language, source);
        for (int run = 0; run < 2; ++run) {
            messages.clear();
            RunToItsEnd();
            EXPECT_EQ(messages, (QStringList{"Error at line 3 char 1.", "Run Failed"})) << source;
            EXPECT_EQ(RunningScripts, 0);
        }
    }
}

TEST_F(Script, SpeaksPlaysAndShowsAClipThroughItsUtilities)
{
    clock.SetSpeed(1);
    // The program folder gets the voice library that this test has loaded, so that its sounds can be caught.
    Dl_info speechkit{};
    ASSERT_TRUE(dladdr(reinterpret_cast<void*>(&PlayWavString), &speechkit));
    ASSERT_TRUE(QFile::link(QFile::decodeName(speechkit.dli_fname), HomePath("libSpeechkit.so")));
    std::vector<Sound> played;
    const TSpeechRoute route([&](const Sound& sound) { return played.push_back(sound), true; });
    test::WriteFile("tone.wav", test::WaveFile(QByteArray("\x10\x20").repeated(400), 8000));
    WriteClip();

    const QString source = "Sub EntryProc\nSU.WavString = \"pump\"\nSU.WavString = \"pump two on\"\n"
                           "SU.WavFile = \"%1\"\nSU.AVIFile = \"%2\"\nEnd Sub";
    Give(VB_Script, source.arg(HomePath("tone.wav"), HomePath("Clip.avi")).toUtf8());
    RunToItsEnd();
    EXPECT_EQ(messages, QStringList());
    ASSERT_EQ(played.size(), 3U);
    EXPECT_GT(played[0].Length().count(), 100);
    EXPECT_GT(played[1].Length(), played[0].Length());
    EXPECT_EQ(played[2].samples, std::vector<std::int16_t>(400, 0x2010));

    auto* clip = script->Widget().findChild<QWidget*>("Clip");
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->isHidden());
    // It plays once, and keeps its last frame, which is blue.
    EXPECT_TRUE(WaitFor([&] { return Initial(clip->grab().toImage().pixelColor(clip->rect().center())) == 'B'; }));

    Give(VB_Script, "Sub EntryProc\nSU.AVIFile = \"\"\nSU.AVIFile = \"Missing.avi\"\nEnd Sub");
    RunToItsEnd();
    EXPECT_TRUE(clip->isHidden());
    EXPECT_EQ(messages, (QStringList{"Error at line 3 char 4.", "Run Failed"}));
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

TEST_F(Script, EditorStaysOpenWhenItsSaveFailsAndOpensHelpWithTheDesktop)
{
    test::WriteScript("tools/xdg-open",
                      R"(printf '%s\n' "$@" > "$TELVO_HOME/part"; mv "$TELVO_HOME/part" "$TELVO_HOME/opened")");
    qputenv("PATH", QFile::encodeName(HomePath("tools")) + ':' + qgetenv("PATH"));
    test::WriteFile("Docs/VBS55.CHM", "");
    test::WriteFile("blocker", "");
    Give(VB_Script, "Sub EntryProc\nEnd Sub");
    gui.When("pumps.txt", [&](const test::TControl& editor) {
        editor["btnHelp"].Click();
        editor["DCMemo"].Type("x");
        gui.Answer("The script has changed", "Yes");
        gui.AnswerFile(HomePath("blocker/pumps.vbs"));
        gui.Answer("blocker");
        editor["btnClose"].Click();
        EXPECT_TRUE(editor.IsShown());
        gui.Answer("The script has changed", "No");
        editor["btnClose"].Click();
    });
    script->Edit(nullptr);
    EXPECT_TRUE(WaitFor([] { return test::Exists("opened"); }));
    EXPECT_EQ(test::ReadLines("opened"), QStringList{HomePath("Docs/VBS55.CHM")});
    EXPECT_EQ(script->Get("FileName"), Value(HomePath("pumps.txt")));
    EXPECT_EQ(test::ReadFile("pumps.txt"), "Sub EntryProc\nEnd Sub");

    script->SetLanguage(Delphi_Script);
    gui.When("New script", [&](const test::TControl& editor) {
        EXPECT_FALSE(editor["btnHelp"].IsEnabled());
        editor.Close();
    });
    script->Edit(nullptr);
}

} // namespace
} // namespace telvo::mimic
