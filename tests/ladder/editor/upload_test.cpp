// Uploads through the real manager to a simulated unit.

#include "ladder/editor/model/instruction_face.h"
#include "tests/ladder/editor/editor_fixture.h"
#include "tests/ladder/editor/sketch.h"
#include "tests/manager/fixtures/program/manager_program.h"
#include "tests/support/fake_time.h"
#include "tests/support/files.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

namespace telvo::ladder {
namespace {

using namespace test;

constexpr int ImageFile = 9;

/// What a unit holds of `bytes`, which travel in whole words.
QByteArray Padded(const QByteArray& bytes)
{
    return bytes + QByteArray(bytes.size() % 2, '\0');
}

void ChooseFirstUnit(const TControl& mode)
{
    mode["lbUnits"].Pick("*Unit 1*");
    mode["btnOk"].Click();
}

class WithTheManager : public EditorTest {
protected:
    /// Compiles a counter's program in the editor and uploads it, through the running manager, to a unit that was
    /// running its ladder, until the status line says `uploaded`.
    void UploadTheCounter(const char* uploaded)
    {
        InstallAssembler();
        WriteProgram("count.ldr", {"XIC:I,0,0 CTU:N,0,5,3"});
        site.unit.SetWord(rig::at::LadderEnable, 1);
        window.emplace(state).Start("count");
        main.Menu({"File", "Program mode ..."});
        ChooseFirstUnit(gui["frmProgMode"]);
        gui.Answer("Compile Ok. Do you want to Upload ?", "Yes");
        main.Menu({"Program", "Compile and Upload"});
        main["lblContext"].WaitForText(uploaded);
    }

    TSite site;
};

TEST_F(WithTheManager, ACounterIsUploadedEnabledAndWatched)
{
    SetSetting("Ladder", "ChildWindowState", "2");
    SetSetting("Ladder", "UploadSource", "1");
    TManagerProgram manager;
    UploadTheCounter("Upload of * source bytes to Unit <Unit 1> Ok.");
    EXPECT_EQ(site.unit.Uploaded(rig::Upload::LadderSource), Padded(test::ReadFile("count.ldr")));
    EXPECT_EQ(site.unit.Word(rig::at::LadderEnable), 0);
    manager.WaitForLog("Ladder Program Upload Finished.");

    site.unit.Write(rig::at::LadderEnable, QByteArray::fromHex("0001"));
    main.Menu({"Program", "Program Running"});
    main.Menu({"Program", "Mimicrun status*"});
    const TLadderInstruction& counter = InstructionAt(Program(), 0, 1);
    for (int pulses = 1; pulses <= 3; ++pulses) {
        EXPECT_FALSE(FaceOf(counter).cells[1].lit);
        site.unit.Measure(0, 1);
        site.unit.Measure(0, 0);
        ASSERT_TRUE(WaitFor([&] { return FaceOf(counter).rows[0] == QString("CNT=%1").arg(pulses); }));
    }
    EXPECT_TRUE(WaitFor([&] { return FaceOf(counter).cells[1].lit; }));
}

using AcceptanceWithTheManager = WithTheManager;

TEST_F(AcceptanceWithTheManager, ProgramRunningDoesNotSayThatTheUnitRunsAProgramThatTheUploadStopped)
{
    TManagerProgram manager;
    UploadTheCounter("* bytes of program <*> code uploaded.");
    ASSERT_EQ(site.unit.Word(rig::at::LadderEnable), 0);

    // The unit's ladder stays stopped: the editor speaks of its own mark only.
    main.Menu({"Program", "Program Running"});
    EXPECT_EQ(main["lblMessage"].Text(), "The Ladder program <COUNT> is marked as running in the editor; the unit runs "
                                         "it once the manager starts it");
    main.Menu({"File", "Program mode ..."});
    EXPECT_EQ(gui["frmProgMode"]["lblProgRunning"].Text(), "Program marked as running");
    gui["frmProgMode"]["btnOk"].Click();
    main.Menu({"Program", "Program Running"});
    EXPECT_EQ(main["lblMessage"].Text(), "The Ladder program <COUNT> is no longer marked as running in the editor");
    EXPECT_EQ(site.unit.Word(rig::at::LadderEnable), 0);
}

TEST(LadderProgram, ReportsAManagerThatDiesInMidUploadAndCanClose)
{
    TSite site;
    TManagerProgram manager;
    WriteFile("pump.ldr", PumpFile);
    TGuiProgram ladder("ladder", {"pump"}, {FakeTimeEnvironment(DateTime(2024, 3, 5, 12, 0, 0), 10)});
    ChooseFirstUnit(ladder["frmProgMode"]);
    WriteFile("pump.lod", QByteArray("4e71").repeated(5000));
    site.unit.Inject({.kind = rig::Fault::Late, .value = 300, .count = rig::Fault::Always, .file = ImageFile});
    const TControl main = ladder["frmMain"];
    ladder.AnswerFile(HomePath("pump.lod"));
    main.Menu({"Program", "Upload ..."});
    site.unit.WaitForFrames(2, {.file = ImageFile});

    manager.Process().Kill();
    ladder["Uploading file <pump.lod> failed"]["OK"].Click();
    main.Close();
    EXPECT_EQ(ladder.Process().Wait(), 0);
}

TEST(LadderUpload, TellsTheClientOfEveryWayItCanEnd)
{
    TSite site({.packetTimeout = std::chrono::seconds(10)});
    TManagerProgram manager;
    TClientProgram client(site.row.number);
    client.Subscribe("I,0,0");
    WriteFile("image", QByteArray(100 * 244, 'x'));
    const TControl window = manager["Ladder Program Upload"];
    const auto upload = [&] { client.Do("upload", HomePath("image")); };

    client.Ask("upload 99 " + HomePath("image"));
    EXPECT_EQ(client.Ask("next progress"), "progress 1 100");

    site.unit.SetBaudRate(19200);
    site.unit.Inject({.kind = rig::Fault::WrongByte, .value = 17, .file = ImageFile, .record = 3});
    upload();
    manager["Ladder Program Mismatch on byte 17!"]["OK"].Click();
    EXPECT_EQ(window["lblPercent"].Text(), "3%");
    window.Screenshot("ladder-upload");
    window["btnOK"].Click();
    EXPECT_EQ(client.Ask("next progress"), "progress 1 100");

    upload();
    window["btnAbort"].Click();
    window["btnOK"].Click();
    EXPECT_EQ(client.Ask("next progress"), "progress 2 100");

    upload();
    window["lblStatus"].WaitForText("* of 100 packets...");
    window.Close();
    EXPECT_EQ(client.Ask("next progress"), "progress 2 100");

    // File requests go first, so this value comes only when none is left.
    site.unit.SetBaudRate(0);
    site.unit.Measure(0, 7.5);
    client.WaitForReading("I,0,0", "7.5 0");
    EXPECT_EQ(site.unit.Uploaded(rig::Upload::LadderImage), "");
}

} // namespace
} // namespace telvo::ladder
