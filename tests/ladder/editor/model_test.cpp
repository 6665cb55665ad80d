#include "ladder/editor/drawing/layout.h"
#include "ladder/editor/model/instruction_face.h"
#include "ladder/editor/model/monitor_records.h"
#include "ladder/editor/model/navigation.h"
#include "ladder/editor/model/operand_entry.h"
#include "ladder/editor/model/operands.h"
#include "ladder/editor/model/program_file.h"
#include "tests/ladder/editor/sketch.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

#include <random>

namespace telvo::ladder {
namespace {

using enum LOType;
using testing::ElementsAre;

const UnitCheck AnyPoint = [](const QString&) { return true; };

Result<LoadCounts> Load(TLadderProgram& program, const QByteArray& text)
{
    test::WriteFile("p.ldr", text);
    return LoadProgram(program, test::HomePath("P.LDR"));
}

TEST(Operands, FollowTheRulesOfTheirInstruction)
{
    const struct {
        LOType type;
        QString typed;
        QString accepted;
    } cases[] = {
        {XIC, " I , 0 , 0 ", "I,0,0"},
        {XIC, "I,0,0,9", "I,0,0"},
        {XIC, "G,2,1"},
        {XIC, "G,2,0", "G,2,0"},
        {XIC, "I,0,"},
        {XIC, "I,$1,0"},
        {XIC, "5"},
        {XIC, ""},
        {OTE, "V,5,0"},
        {OSR, "O,0,0"},
        {TON, "T,5,3,100", "T,5,3,100"},
        {TON, "T,5,2,100"},
        {TON, "T,5,3"},
        {TON, "T,5,3,-1"},
        {CTU, "N,1,5,-30000", "N,1,5,-30000"},
        {CTU, "N,1,5,40000"},
        {RES, "A,3,0", "A,3,0"},
        {ADD, "T,1,2"},
        {ADD, "T,1,4", "T,1,4"},
        {ADD, "G,1,6", "G,1,6"},
        {ADD, "G,1,3"},
        {ADD, "A,1,0"},
        {EQU, "N,1,4"},
    };
    for (const auto& [type, typed, accepted] : cases) {
        const UafCheck check = ValidateUaf(type, typed);
        EXPECT_EQ(check ? check.Text() : QString(), accepted) << typed.toStdString();
    }
}

TEST(Operands, ArePackedWithTheirTypeLetters)
{
    const struct {
        LOType type;
        QStringList typed;
        QString stored;
        bool valid;
    } cases[] = {
        {EQU, {"n,0,6", "100"}, "ICZ,N,0,6,100", true},
        {EQU, {"N,0,6"}, "IZZ,N,0,6", false},
        {GRT, {"5", "A,1,0"}, "CIZ,5,A,1,0", false},
        {LES, {"D,0,10", "D,2,3"}, "FIZ,D,0,10,D,2,3", true},
        {ADD, {"123456", "1.5", "V,2,0"}, "CCF,123456.000000,1.500000,V,2,0", true},
        {ADD, {"5", "N,0,6", "7"}, "CIC,5,N,0,6,7", false},
        {MOV, {"2E20", "N,2,6"}, "IZZ,N,2,6", false},
        {MOV, {"100", "D,0,6"}, "CFZ,100,D,0,6", false},
    };
    for (const auto& [type, typed, stored, valid] : cases) {
        TLadderInstruction instruction(type);
        for (int slot = 0; slot < typed.size(); ++slot)
            TOperandEntry(instruction, slot).Enter(typed[slot], AnyPoint);
        EXPECT_EQ(instruction.Operands(), stored);
        EXPECT_EQ(instruction.CheckOperands(), valid) << stored.toStdString();
    }
}

TEST(Operands, AnEntryKeepsThePresetAndDefaultsAfterThreeRefusals)
{
    TLadderInstruction timer(TON);
    timer.SetOperands("T,0,3,250");
    TOperandEntry entry(timer, std::nullopt, true);
    EXPECT_EQ(entry.InitialText(), "T,0");
    EXPECT_EQ(entry.Enter("x", AnyPoint).message,
              "Invalid UAF at entry position 1 <Source=***, Channel=***, Element=***, Preset=***");
    EXPECT_EQ(entry.Enter("t,99", AnyPoint).nextText, "T,99");
    const auto third = entry.Enter("T,64", AnyPoint);
    EXPECT_TRUE(third.message.endsWith("****** Input defaulted ******"));
    EXPECT_EQ(third.nextText, "T,0");
    EXPECT_EQ(entry.Enter("T,1,3,5", [](const QString&) { return false; }).verdict, TOperandEntry::Verdict::NotInUnit);
    EXPECT_EQ(timer.Operands(), "T,0,3,250");
    entry.Enter("t,7", AnyPoint);
    EXPECT_EQ(timer.Operands(), "T,7,3,250");
}

TEST(ProgramFile, IsReadByPositionAndWrittenBackAsItWas)
{
    TLadderProgram program;
    const QByteArray file = QByteArray(PumpFile).replace("|Stop|", "|Stop|a|b \xE9");
    const LoadCounts counts = Load(program, QByteArray(file).replace("Title=", "Name=")).Value();
    EXPECT_EQ(counts.instructions, 4);
    EXPECT_THAT(SketchOf(program), ElementsAre("XIC:I,0,0 ( XIO:I,0,1 / XIC:O,0,0 ) OTE:O,0,0"));
    EXPECT_EQ(ProgramText(program), file);
    EXPECT_EQ(ProgramText(TLadderProgram()), "\x1A");
}

TEST(ProgramFile, IsWindows1252EvenWhereALineWouldPassForUtf8)
{
    TLadderProgram program;
    const QByteArray file = QByteArray(PumpFile).replace("|Stop|", "|Stop|\xC3\xA9 \xEF\xBB\xBF");
    ASSERT_TRUE(Load(program, file));
    EXPECT_EQ(ProgramText(program), file);
}

TEST(ProgramFile, DamageIsReportedWithItsPlace)
{
    const char* const cases[][3] = {
        {"0=3|0|RungNode", "0=x|0|RungNode", "ERROR: CreateRung() iR=0, iX=2 LOType invalid"},
        {"1=6|0|", "1=31|0|", "ERROR: CreateLO() iR=0, iX=3 : bad LOType"},
        {"1=6|0|", "1=6|7|", "ERROR: CreateLO() iR=0, iX=3 : invalid BranchLevel"},
        {"1=6|0|XIC", "1=6|0|", "ERROR: CreateLO() iR=0, iX=3 : Intsr bad"},
        {"3=4|0|BranchStart", "3=3|0|RungNode", "ERROR: CreateLO() iR=0, iX=6 : invalid BranchLevel"},
        {"3=4|0|", "3=4|6|", "ERROR: CreateLO() iR=0, iX=5 : invalid BranchLevel"},
        {"10=5|0|", "10=5|2|", "ERROR: CreateLO() iR=0, iX=12 : invalid BranchLevel"},
        {"\x1A", "[Rung 1]\r\nTitle=\r\n", "ERROR:\tLoadProgram():\tcreating Rung 1"},
    };
    for (const auto& [good, bad, message] : cases) {
        TLadderProgram program;
        EXPECT_EQ(Load(program, QByteArray(PumpFile).replace(good, bad)).Message(), message);
    }
    TLadderProgram program;
    EXPECT_FALSE(LoadProgram(program, test::HomePath("missing.ldr")));
}

TEST(ProgramFile, AnyOrderOfLinesGivesAnErrorOrAProgramThatSurvivesSaving)
{
    std::mt19937 random(7);
    int accepted = 0;
    for (int round = 0; round < 300; ++round) {
        QByteArray text = "[Rung 0]\nTitle=\nComment=\n";
        for (int line = 0; line < 10; ++line)
            text += QString("%1=%2|%3|x|I,0,%1||\n").arg(line).arg(3 + random() % 4).arg(random() % 3 / 2).toLatin1();
        TLadderProgram program;
        if (!Load(program, text))
            continue;
        ++accepted;
        TLadderProgram again;
        ASSERT_TRUE(Load(again, ProgramText(program)));
        ASSERT_EQ(SketchOf(again), SketchOf(program)) << text.toStdString();
    }
    EXPECT_GT(accepted, 10);
}

TEST(Editing, DropsKeepToTheLimits)
{
    TLadderProgram program;
    TRung& rung = program.AppendRung();
    const auto drop = [&](LOType type, TLadderObject& node) {
        return program.InsertDroppedObject(type, node).Message();
    };
    for (int count = 0; count < 4; ++count)
        EXPECT_EQ(drop(BranchStart, rung.LastNode()), "");
    EXPECT_EQ(drop(BranchStart, rung.LastNode()), "Max Branch Starts per Rung/Branch already created, 4");
    program.SelectObject(*rung.LastNode().Prev());
    ASSERT_TRUE(program.Delete());

    TLadderObject* start = rung.FirstNode().Next();
    EXPECT_EQ(drop(BranchStart, *start->Next()), "Cannot Nest Branches");
    EXPECT_EQ(drop(MOV, start->Branch->FirstNode()), "Output Instructions allowed only at end of main Rung");
    EXPECT_EQ(drop(OSR, start->Branch->FirstNode()), "OSR Instructions allowed only on main Rung");
    EXPECT_EQ(program.Move(*start, rung.LastNode()).Message(), "Can only Move Instructions");
    for (int level = 2; level <= 6; ++level) {
        EXPECT_EQ(drop(BranchStart, start->Branch->FirstNode()), "");
        start = start->Branch->FirstNode().Next();
    }
    EXPECT_EQ(drop(BranchStart, start->Branch->FirstNode()), "Max Branch Levels already reached, 6");

    for (int count = 0; count < 16; ++count)
        EXPECT_EQ(drop(XIC, rung.LastNode()), "");
    EXPECT_EQ(drop(XIC, rung.LastNode()), "Max Instructions per Rung/Branch exceeded, 16");
    for (int count = 1; count < 1024; ++count)
        ASSERT_TRUE(program.InsertRung(rung));
    EXPECT_EQ(program.InsertRung(rung).Message(), "Max Rungs already created, 1024");
}

TEST(Editing, MoveChangePasteAndDelete)
{
    TLadderProgram program;
    Sketch(program, {"XIC:I,0,1 ( XIC:I,0,2 / XIC:I,0,3 ) OTE:O,0,0", "OTE:O,0,1"});
    InstructionClipboard clipboard;
    program.SelectObject(program.Rungs()[1]->FirstNode());
    EXPECT_FALSE(program.Paste(clipboard));

    TLadderInstruction& first = InstructionAt(program, 0, 0);
    ASSERT_TRUE(program.Move(first, *first.Prev()));
    ASSERT_TRUE(program.Move(first, *first.Next()));
    ASSERT_TRUE(program.Move(first, *InstructionAt(program, 0, 1).Next()));
    program.SelectObject(first);
    ASSERT_TRUE(program.Change(XIO, clipboard));
    program.SelectObject(program.Rungs()[1]->FirstNode());
    ASSERT_TRUE(program.Paste(clipboard));
    EXPECT_THAT(SketchOf(program), ElementsAre("( XIC:I,0,2 / XIC:I,0,3 XIO:I,0,1 ) OTE:O,0,0", "XIO:I,0,1 OTE:O,0,1"));

    program.SelectObject(*program.Rungs()[0]->FirstNode().Next());
    ASSERT_TRUE(program.Delete());
    program.SelectRung(program.Rungs()[1].get());
    ASSERT_TRUE(program.Delete());
    program.SelectRung(program.Rungs().back().get());
    EXPECT_FALSE(program.Delete());
    EXPECT_THAT(SketchOf(program), ElementsAre("XIC:I,0,2 OTE:O,0,0"));
}

TEST(Editing, SearchTakesEachListBeforeItsBranches)
{
    TLadderProgram program;
    Sketch(program, {"( XIC:I,0,1 / XIO:I,0,1 ) OTE:O,0,0", "XIC:I,0,10 OTE:O,0,1"});
    TLadderInstruction* lower = &InstructionAt(program, 0, 0);
    TLadderInstruction* upper = &InstructionAt(program, 0, 1);
    EXPECT_THAT(FindInstructions(program, "i,0,1"), ElementsAre(upper, lower, &InstructionAt(program, 1, 0)));
    program.SelectObject(*upper);
    EXPECT_THAT(FindInstructions(program, "xi", true), ElementsAre(lower, &InstructionAt(program, 1, 0)));
    EXPECT_EQ(StepFrom(*lower->Next(), Step::NextNode).Type, BranchEnd);
}

TEST(Layout, NothingOverlapsAtSixLevelsOfNesting)
{
    QString nested = "XIC:I,0,0";
    for (int level = 0; level < 6; ++level)
        nested =
            QString(level % 2 ? "( / XIO:I,0,1 ) ( XIC:I,0,2 / %1 )" : "( XIC:I,0,2 EQU: / %1 ) ( / )").arg(nested);
    TLadderProgram program;
    Sketch(program, {nested + " OTE:O,0,0", nested});
    program.Rungs()[1]->Comment = "Comment";
    TProgramLayout layout(program);
    layout.Update(108, 500);

    std::vector<QRect> places;
    for (int index = 0; index < 3; ++index) {
        ForEachObject(*program.Rungs()[index], [&](TLadderObject& object) {
            const QRect place = layout.PlaceOf(object);
            EXPECT_TRUE(layout.RungPlace(index).contains(place));
            EXPECT_EQ(layout.HitTest(place.center()).object, &object);
            EXPECT_TRUE(std::ranges::none_of(places, [&](const QRect& other) { return other.intersects(place); }));
            places.push_back(place);
        });
    }
}

TEST(Monitor, ValuesReachEveryOperandThatNamesThem)
{
    TLadderProgram program;
    Sketch(program,
           {"XIC:C,1,0 XIO:C,1,0 GEQ:ICZ,N,0,6,2.5 ADD:ICI,N,0,6,1,N,0,6", "XIC:N,0,2 CTD:N,0,5,9", "RES:N,0,0"});
    const auto face = [&](int rung, int index) { return FaceOf(InstructionAt(program, rung, index)); };
    {
        TMonitorRecords records(program);
        EXPECT_THAT(records.MonitoredUafs(), ElementsAre("C,1,0", "N,0,6", "N,0,2", "N,0,1", "N,0,4", "N,0,0"));
        for (const QString uaf : {"C,1,0", "C,1,0", "N,0,6", "N,0,2", "N,0,4", "N,0,0"})
            records.Store(uaf, 2.5);
        EXPECT_FALSE(face(0, 0).mnemonic.lit);
        EXPECT_TRUE(records.ApplyMonitorRecords());
        EXPECT_FALSE(records.ApplyMonitorRecords());

        EXPECT_TRUE(face(0, 0).mnemonic.lit);
        EXPECT_FALSE(face(0, 1).mnemonic.lit);
        EXPECT_TRUE(face(0, 2).mnemonic.lit);
        EXPECT_THAT(face(0, 3).rows, ElementsAre("A=2.5", "B=1", "D=2.5"));
        EXPECT_TRUE(face(1, 0).mnemonic.lit);
        EXPECT_THAT(face(1, 1).rows, ElementsAre("CNT=2", "PRE=9"));
        EXPECT_THAT(face(1, 1).cells, ElementsAre(testing::FieldsAre("EN", false), testing::FieldsAre("DN", true),
                                                  testing::FieldsAre("UN", true)));
        EXPECT_FALSE(face(2, 0).mnemonic.lit);
    }
    EXPECT_THAT(face(0, 3).rows, ElementsAre("A=N,0,6", "B=1", "D=N,0,6"));
    EXPECT_EQ(face(1, 1).rows[0], "CNT=");
}

} // namespace
} // namespace telvo::ladder
