#include "tests/ladder/editor/sketch.h"

#include "ladder/editor/model/program_file.h"
#include "tests/support/files.h"

namespace telvo::ladder {
namespace {

LOType TypeOf(const QString& mnemonic)
{
    auto type = LOType::XIC;
    while (KindOf(type).mnemonic != mnemonic)
        type = static_cast<LOType>(static_cast<int>(type) + 1);
    return type;
}

void SketchBefore(const TLadderObject& node, QStringList& words)
{
    while (!words.isEmpty()) {
        const QString word = words.takeFirst();
        if (word == "/" || word == ")")
            return;
        if (word == "(") {
            const TLadderObject& start = node.Owner->AddBranch(node);
            SketchBefore(*start.Next(), words);
            SketchBefore(start.Branch->LastNode(), words);
        } else {
            auto instruction = std::make_unique<TLadderInstruction>(TypeOf(word.left(3)));
            instruction->SetOperands(word.mid(4));
            node.Owner->InsertBefore(std::move(instruction), node);
        }
    }
}

QStringList WordsOf(const TRungBranch& list)
{
    QStringList words;
    for (const auto& object : list.Objects()) {
        if (const TLadderInstruction* instruction = object->AsInstruction())
            words << instruction->Mnemonic() + ':' + instruction->Operands();
        else if (object->Branch)
            words << "(";
        else if (object->Partner)
            words << "/" << WordsOf(*object->Partner->Branch) << ")";
    }
    return words;
}

} // namespace

const QByteArray PumpFile = "[Rung 0]\r\nTitle=Pump start\r\nComment=\r\n0=3|0|RungNode\r\n1=6|0|XIC|I,0,0|Start|\r\n"
                            "2=3|0|RungNode\r\n3=4|0|BranchStart\r\n4=3|1|RungNode\r\n5=6|1|XIC|O,0,0||\r\n"
                            "6=3|1|RungNode\r\n7=3|0|RungNode\r\n8=7|0|XIO|I,0,1|Stop|\r\n9=3|0|RungNode\r\n"
                            "10=5|0|BranchEnd\r\n11=3|0|RungNode\r\n12=8|0|OTE|O,0,0|Pump|\r\n13=3|0|RungNode\r\n\x1A";

void Sketch(TLadderProgram& program, const QStringList& rungs)
{
    for (const QString& rung : rungs) {
        QStringList words = rung.split(' ', Qt::SkipEmptyParts);
        SketchBefore(program.AppendRung().LastNode(), words);
    }
}

QStringList SketchOf(const TLadderProgram& program)
{
    QStringList rungs;
    for (const auto& rung : program.CodeRungs())
        rungs << WordsOf(*rung).join(' ');
    return rungs;
}

void WriteProgram(const QString& fileName, const QStringList& rungs)
{
    TLadderProgram program;
    Sketch(program, rungs);
    test::WriteFile(fileName, ProgramText(program));
}

TLadderInstruction& InstructionAt(const TLadderProgram& program, int rung, int index)
{
    std::vector<TLadderInstruction*> all;
    ForEachInstruction(*program.Rungs().at(rung), [&](TLadderInstruction& found) { all.push_back(&found); });
    return *all.at(index);
}

} // namespace telvo::ladder
