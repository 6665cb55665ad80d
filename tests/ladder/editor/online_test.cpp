#include "ladder/editor/model/instruction_face.h"
#include "tests/gui/program.h"
#include "tests/ladder/editor/editor_fixture.h"
#include "tests/ladder/editor/sketch.h"
#include "tests/rig/data_server/data_server.h"
#include "tests/rig/processor/data_memory.h"
#include "tests/rig/processor/processor.h"
#include "tests/support/fake_time.h"
#include "tests/support/files.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

namespace telvo::ladder {
namespace {

using namespace test;
using testing::ElementsAre;

constexpr int Unit = 12;

struct Server {
    rig::TDataServer server{7, Unit};
};

/// The server comes first, so that it outlives the editor.
class OnLine : protected Server, public EditorTest {};

TEST_F(OnLine, UploadsACounterAndWatchesItCount)
{
    WriteProgram("count.ldr", {"XIC:I,0,0 CTU:N,0,5,3", "XIO:I,0,1 GEQ:ICZ,N,0,6,2 ADD:ICF,N,0,6,1,V,0,0",
                               "OSR:B,0,0 ( XIC:N,0,2 / XIC:O,0,0 ) OTL:O,0,0", "RES:T,4,0"});
    Start(true, "count", "UploadSource=1\r\n");
    main.WaitForText("Telvo 7000 Ladder   < Unit Tank (Connected) >*");
    gui.Answer("Compile Ok. Do you want to Upload ?", "Yes");
    main.Menu({"Program", "Compile and Upload"});
    ASSERT_EQ(server.Uploads().size(), 2);
    EXPECT_EQ(server.Uploads()[0].unit, Unit);
    EXPECT_EQ(server.Uploads()[1].bytes, test::ReadFile("count.ldr"));
    main["lblContext"].WaitForText("Upload of * source bytes to Unit <Tank> Ok.");

    main.Menu({"Program", "Program Running"});
    main.Menu({"Program", "Mimicrun status*"});
    ASSERT_TRUE(WaitFor([&] { return server.IsSubscribed(Unit, "N,0,6"); }));
    const QByteArray image = server.Uploads()[0].bytes;
    rig::TProcessor processor(std::vector<std::uint8_t>(image.begin(), image.end()));
    rig::TDataMemory memory;
    for (const int input : {0, 1, 0, 1, 0, 1}) {
        memory.SetFloat("I,0,0", input);
        processor.Scan(memory);
        server.Store(Unit, "I,0,0", input);
        server.Store(Unit, "N,0,2", memory.Bit("N,0,2"));
        server.Store(Unit, "N,0,6", memory.Word("N,0,6"));
    }
    const TLadderInstruction& counter = InstructionAt(Program(), 0, 1);
    ASSERT_TRUE(WaitFor([&] { return FaceOf(counter).rows[0] == "CNT=3" && FaceOf(counter).cells[1].lit; }));
    EXPECT_TRUE(FaceOf(InstructionAt(Program(), 1, 0)).mnemonic.lit) << "an input that never changes shows too";
    const QPoint doneCell = At(counter, Label::A) - QPoint(12, 0);
    EXPECT_EQ(View().viewport()->grab().toImage().pixelColor(doneCell), QColor(Qt::blue));
    main.Screenshot("ladder-monitor");
    // Editing waits, but files do not: a window that would close the watched one asks first.
    for (const char* command : {"Delete the selected instruction or rung", "Cut", "Compile and upload the program",
                                "Syntax check the program"})
        EXPECT_FALSE(main[command].IsEnabled()) << command;
    for (const char* command : {"Save the ladder program ", "Load a ladder program"})
        EXPECT_TRUE(main[command].IsEnabled()) << command;

    view.ClickAt(AtRung(0));
    view.Press("Del");
    EXPECT_EQ(Program().CodeRungs().size(), 4);
    gui.Answer("Can't close app while uploading or monitoring Mimicrun status");
    main.Close();
    gui.Answer("Mimicrun status monitoring of  <COUNT> is disabled", "Yes");
    main["frmLadderProgram"].Close();
    EXPECT_TRUE(WaitFor([&] { return server.Subscribed(Unit).isEmpty(); }));
    EXPECT_FALSE(state.ProgramRunning);
}

TEST_F(OnLine, OperandsComeFromTheUnit)
{
    WriteProgram("p.ldr", {"XIC:I,0,0 TON:T,0,3,9"});
    Start(true, "p");
    gui.Answer("The UAF address is not defined in Unit <Tank>");
    EditLabel(InstructionAt(Program(), 0, 0), Label::Operand, "I,9,0");
    gui.When("Select Data Point", [](const TControl& chooser) {
        chooser["lstAvail"].Pick("*Timer 2");
        chooser["OK"].Click();
    });
    view.PopupMenu({"Select Timer ..."}, At(InstructionAt(Program(), 0, 1)));
    ASSERT_TRUE(WaitFor([&] { return Program().Modified; }));
    EXPECT_THAT(SketchOf(Program()), ElementsAre("XIC:I,0,0 TON:T,2,3,0"));
}

TEST_F(OnLine, AnOldImageIsQuestionedAndARefusalReported)
{
    for (const char* file : {"p.lod", "p.dat", "p.ldr"})
        WriteFile(file, "4e71");
    QFile image(HomePath("p.lod"));
    ASSERT_TRUE(image.open(QIODevice::ReadWrite));
    image.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    server.AnswerUploadsWith(1);
    Start(true);
    gui.AnswerFile(HomePath("p.lod"));
    gui.Answer("The Program file has changed", "Yes");
    gui.Answer("Uploading file <p.lod> failed");
    main.Menu({"Program", "Upload ..."});
    EXPECT_EQ(main["lblContext"].Text(), "Upload of code to Unit <Tank> Had an Error.");
}

TEST(LadderProgram, WaitsForASlowManagerButNotForADeadOne)
{
    std::optional<rig::TDataServer> server(std::in_place, std::initializer_list<int>{Unit});
    server->AnswerUploadsWith(std::nullopt);
    WriteEditorSettings({});
    CreateUnitTable();
    WriteFile("pump.ldr", PumpFile);
    constexpr int Speed = 20;
    TGuiProgram ladder("ladder", {"pump"}, {FakeTimeEnvironment(DateTime(2024, 3, 5, 12, 0, 0), Speed)});
    ladder["frmProgMode"]["lbUnits"].ClickCell(2, 0);
    ladder["frmProgMode"]["btnOk"].Click();
    WriteFile("pump.lod", "4e71");
    const TControl main = ladder["frmMain"];
    ladder.AnswerFile(HomePath("pump.lod"));
    main.Menu({"Program", "Upload ..."});
    ASSERT_TRUE(WaitFor([&] { return !server->Uploads().empty(); }));

    PumpFor(std::chrono::seconds(40) / Speed);
    main.Close();
    ladder["Can't close app while uploading"]["OK"].Click();
    server.reset();
    ladder["Uploading file <pump.lod> failed"]["OK"].Click();
    EXPECT_EQ(main["lblContext"].Text(), "Upload of code to Unit <Tank> Timed out.");
    main.Close();
    EXPECT_EQ(ladder.Process().Wait(), 0);
}

} // namespace
} // namespace telvo::ladder
