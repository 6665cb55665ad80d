#include "ladder/editor/compile/assembling.h"
#include "ladder/editor/compile/compiler.h"
#include "ladder/editor/compile/usage.h"
#include "ladder/editor/model/program_file.h"
#include "tests/ladder/editor/editor_fixture.h"
#include "tests/ladder/editor/sketch.h"
#include "tests/rig/processor/data_memory.h"
#include "tests/rig/processor/processor.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

#include <random>

namespace telvo::ladder {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Pair;

const UnitCheck AllButModule9 = [](const QString& operand) { return !operand.startsWith("I,9"); };

QString Compile(const QStringList& rungs)
{
    TLadderProgram program;
    Sketch(program, rungs);
    const auto lines = CompileProgram(program, AllButModule9);
    return lines ? lines->join('\n') : lines.Message();
}

Result<> Assemble(const BuildFiles& files)
{
    return AssembleProgram(files, [](const QString&) {});
}

TEST(Compile, WritesOneLineOfPathsForEachRung)
{
    const char* const cases[][2] = {
        {"XIC:I,0,0 ( XIO:I,0,1 / XIC:O,0,0 ) OTE:O,0,0",
         "xicfzz,i,0,0,xicfzz,o,0,0,brazzz,xicfzz,i,0,0,xiofzz,i,0,1,otefzz,o,0,0"},
        {"( XIC:I,0,0 / ) OTL:B,0,5", "otlizz,b,0,5"},
        {"XIC:T,4,2,150 OSR:B,0,1 TOF:T,4,3,150", "xicizz,t,4,2,osrizz,b,0,1,tofizz,t,4,3,150"},
        {"GRT:FCZ,V,1,0,1.5E3 RES:A,2,0", "grtfcz,v,1,0,1500.000000,resazz,a,2,0"},
        {"XPY:CII,5,N,0,6,N,2,6", "xpycii,5,n,0,6,n,2,6"},
        {"MOV:IIF,N,0,6,N,1,6,C,4,0", "moviiz,n,0,6,n,1,6"},
    };
    for (const auto& [drawn, line] : cases)
        EXPECT_EQ(Compile({drawn}), line);
}

TEST(Compile, NamesTheRungAndTheObjectAtFault)
{
    const QString misplaced = "Output Instruction must be at end of Rung";
    const struct {
        QString drawn;
        QString reason;
        int faulty;
    } cases[] = {
        {"XIC:I,0,0", misplaced, -1},
        {"OTE:O,0,0 XIC:I,0,0", misplaced, 0},
        {"( / OTE:O,0,1 ) OTE:O,0,0", misplaced, 0},
        {"( OTE:O,0,0 / XIC:I,0,0 )", misplaced, 1},
        {"OTE:O,0,0 ( / XIC:I,0,0 )", misplaced, 0},
        {"XIC:I,0,0 XIC:I,9,0 OTE:O,0,0", "UAF address not defined in Unit", 1},
        {"( / XIC:5 ) OTE:O,0,0", "Instruction UAF invalid", 0},
        {"XIC:I,0,0 ADD:", "Instruction UAF invalid", 1},
        {"TON:T,5,3,1", "TON channel duplicated", 0},
        {QString("( XIC:I,0,0 / ( / ) ( / ) ) ").repeated(30) + "OTE:O,0,0", "Total # of ldr instrs > 3000", -1},
    };
    for (const auto& [drawn, reason, faulty] : cases) {
        SCOPED_TRACE(drawn.toStdString());
        TLadderProgram program;
        Sketch(program, {"TON:T,5,3,9", "RTO:T,5,3,9", drawn});
        const auto lines = CompileProgram(program, AllButModule9);
        ASSERT_EQ(lines.Message(), "Syntax error on Rung 3 <" + reason + '>');
        EXPECT_EQ(lines.Failure().object, faulty < 0 ? nullptr : &InstructionAt(program, 2, faulty));
    }
    EXPECT_FALSE(CompileProgram(TLadderProgram(), AllButModule9));

    QStringList full(1000, "XIC:I,0,0 XIC:I,0,1 OTE:O,0,0");
    EXPECT_EQ(Compile(full).count('\n'), 999);
    EXPECT_EQ(Compile(full << "OTE:O,0,1"), "Syntax error on Rung 1001 <Total # of ldr instrs > 3000>");
}

constexpr int Inputs = 5;

/// A random network, and for each combination of the inputs a bit that says whether it conducts.
struct Network {
    QString drawn;
    std::uint32_t truth = ~0u;
};

Network RandomNetwork(std::mt19937& random, int depth)
{
    Network network;
    for (int length = random() % 8 == 0 ? 0 : 1 + random() % 2; length > 0; --length) {
        if (depth > 0 && random() % 2 == 0) {
            const Network upper = RandomNetwork(random, 0);
            const Network lower = RandomNetwork(random, depth - 1);
            network.drawn += "( " + upper.drawn + "/ " + lower.drawn + ") ";
            network.truth &= upper.truth | lower.truth;
            continue;
        }
        const int input = random() % Inputs;
        const int form = random() % 4;
        const char* const forms[] = {"XIC:I,0,%1 ", "XIO:I,0,%1 ", "GRT:FCZ,I,0,%1,0.5 ", "LES:FCZ,I,0,%1,0.5 "};
        network.drawn += QString(forms[form]).arg(input);
        for (int combination = 0; combination < 1 << Inputs; ++combination) {
            if ((combination >> input & 1) == form % 2)
                network.truth &= ~(1u << combination);
        }
    }
    return network;
}

TEST(Compile, RandomRungsComputeWhatIsDrawn)
{
    InstallAssembler();
    const BuildFiles files{test::HomePath("."), "MY PLANT; 2"};
    const auto coil = [](int rung) { return QString("B,0,%1").arg(rung); };
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        std::vector<Network> networks;
        QStringList rungs;
        for (int rung = 0; rung < 6; ++rung)
            networks.push_back(RandomNetwork(random, 1 + rung));
        // A lower and an upper path without conditions, which chance alone might miss: both rungs are always true.
        networks.push_back({"( / XIC:I,0,0 ) "});
        networks.push_back({"( XIO:I,0,1 / ) "});
        for (int rung = 0; rung < std::ssize(networks); ++rung)
            rungs << networks[rung].drawn + "OTE:" + coil(rung);

        WriteProgram("random.ldr", rungs);
        TLadderProgram program;
        ASSERT_TRUE(LoadProgram(program, test::HomePath("random.ldr")));
        ASSERT_EQ(SketchOf(program), rungs);
        ASSERT_TRUE(WriteRungText(files, CompileProgram(program, AllButModule9).Value()));
        ASSERT_EQ(Assemble(files).Message(), "");
        const QByteArray image = ReadLoadImage(files.LoadImage()).Value();

        rig::TProcessor processor(std::vector<std::uint8_t>(image.begin(), image.end()));
        rig::TDataMemory memory;
        for (int combination = 0; combination < 1 << Inputs; ++combination) {
            for (int input = 0; input < Inputs; ++input)
                memory.SetFloat("I,0," + std::to_string(input), combination >> input & 1);
            processor.Scan(memory);
            for (int rung = 0; rung < rungs.size(); ++rung) {
                ASSERT_EQ(memory.Bit(coil(rung).toStdString()), (networks[rung].truth >> combination & 1) != 0)
                    << rungs[rung].toStdString() << " with inputs " << combination;
            }
        }
    }
}

TEST(Compile, AFailedPassIsReportedAndLeavesNoOldImage)
{
    InstallAssembler();
    const BuildFiles files{test::HomePath("."), "PUMP"};
    test::WriteFile("pump.dat", "otefzz,o,0,0\r\n");
    test::WriteFile("pump.lod", "4e71");
    test::WriteFile("PUMP.Lod", "4e71");
    ASSERT_TRUE(WriteRungText(files, {"addccf,1,2,v,0,0"}));
    EXPECT_EQ(Assemble(files).Message(), "ERROR: rungbuild1 returned status <Ladder function not in library>");
    EXPECT_FALSE(ReadLoadImage(files.LoadImage()));

    const char* const cases[][2] = {
        {"echo ok > rungbuild2.STT", "ERROR: rungbuild2 returned status <ok>"},
        {"true", "ERROR: rungbuild2 can't read status"},
        {"echo Ok > rungbuild2.STT", "ERROR: rungbuild2 did not create the .LOD file"},
    };
    ASSERT_TRUE(WriteRungText(files, {"otefzz,o,0,0"}));
    for (const auto& [script, message] : cases) {
        test::WriteScript("rungbuild2", script);
        EXPECT_EQ(Assemble(files).Message(), message);
    }
}

TEST(LoadImage, OnlyWholeHexadecimalBytesWithinTheLimitAreTaken)
{
    const auto read = [](const QByteArray& text) {
        test::WriteFile("p.lod", text);
        return ReadLoadImage(test::HomePath("p.lod"));
    };
    EXPECT_EQ(read("0a1B").Value(), "\x0A\x1B");
    EXPECT_EQ(read(QByteArray(65536, '0')).Value().size(), 32768);
    EXPECT_EQ(read(QByteArray(65538, '0')).Message(), "The program size is 32769 bytes, it must be <= 32768 bytes");
    EXPECT_EQ(read("").Message(), "ERROR: UploadProgram(): <p.lod> is zero length");
    EXPECT_EQ(read("0a1").Message(), "ERROR: UploadProgram(): <p.lod> is odd length");
    EXPECT_EQ(read("0a1G").Message(), "ERROR: UploadProgram(): converting <p.lod> to binary, file offset 2");
}

TEST(Usage, CountsEachObjectOnce)
{
    TLadderProgram program;
    Sketch(program, {"( / XIC:I,0,1 ) ( / ) XIC:I,0,1 RES:O,0,1", "ADD:CII,5,N,0,6,N,0,6"});
    const ProgramUsage usage = CountUsage(program);
    EXPECT_THAT(usage.instructions, ElementsAre(Pair("ADD", 1), Pair("RES", 1), Pair("XIC", 2)));
    EXPECT_THAT(usage.dataPoints, ElementsAre(Pair("I,0,1", 2), Pair("N,0,6", 1), Pair("O,0,1", 1)));
    EXPECT_THAT(usage.instructionTotals,
                ElementsAre(Pair("Branches", 2), Pair("Compare", 0), Pair("Counters", 0), Pair("Inputs", 2),
                            Pair("Math", 1), Pair("Outputs", 0), Pair("Timers", 1), Pair("Total", 6)));
    EXPECT_THAT(usage.dataPointTotals, Contains(Pair("Counters", 2)));
}

} // namespace
} // namespace telvo::ladder
