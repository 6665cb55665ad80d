#include "ladder/editor/model/program.h"

#include "platform/core/number_text.h"

#include <algorithm>

namespace telvo::ladder {
namespace {

constexpr int MaxBranchStarts = 4;
constexpr int MaxInstructions = 16;

Result<> CheckDrop(LOType type, const TLadderObject& node)
{
    const TRungBranch& list = *node.Owner;
    if (type == LOType::BranchStart) {
        if (list.BranchLevel() >= MaxBranchLevel)
            return Error{FormatText("Max Branch Levels already reached, %d", MaxBranchLevel)};
        if (list.BranchStartCount() >= MaxBranchStarts)
            return Error{FormatText("Max Branch Starts per Rung/Branch already created, %d", MaxBranchStarts)};
        if (node.IsOnUpperPath())
            return Error{"Cannot Nest Branches"};
        return {};
    }
    if (list.InstructionCount() >= MaxInstructions)
        return Error{FormatText("Max Instructions per Rung/Branch exceeded, %d", MaxInstructions)};
    if (list.Start && KindOf(type).isOutput)
        return Error{"Output Instructions allowed only at end of main Rung"};
    if (list.Start && type == LOType::OSR)
        return Error{"OSR Instructions allowed only on main Rung"};
    return {};
}

} // namespace

TLadderProgram::TLadderProgram()
{
    TRung& last = *FRungs.emplace_back(std::make_unique<TRung>());
    last.InsertBefore(std::make_unique<TLadderObject>(LOType::End), last.LastNode());
    FCurrentList = &last;
}

int TLadderProgram::IndexOf(const TRung& rung) const
{
    return std::ranges::find(FRungs, &rung, &std::unique_ptr<TRung>::get) - FRungs.begin();
}

TRung& TLadderProgram::AppendRung()
{
    return **FRungs.insert(FRungs.end() - 1, std::make_unique<TRung>());
}

std::optional<Frame> TLadderProgram::FrameOf(const TLadderObject& object) const
{
    const auto found = FFrames.find(&object);
    return found == FFrames.end() ? std::nullopt : std::optional(found->second);
}

void TLadderProgram::SelectObject(TLadderObject& object, Frame frame)
{
    SelectRung(object.Owner);
    FCurLO = &object;
    FFrames[&object] = frame;
}

void TLadderProgram::SelectRung(TRungBranch* list)
{
    FFrames.clear();
    FCurLO = nullptr;
    FCurrentList = list;
}

Result<> TLadderProgram::InsertDroppedObject(LOType type, TLadderObject& node)
{
    Modified = true;
    SelectRung(node.Owner);
    if (auto allowed = CheckDrop(type, node); !allowed)
        return allowed;
    if (type == LOType::BranchStart)
        node.Owner->AddBranch(node);
    else
        node.Owner->InsertBefore(std::make_unique<TLadderInstruction>(type), node);
    return {};
}

Result<> TLadderProgram::InsertRung(TRung& before)
{
    Modified = true;
    if (std::ssize(CodeRungs()) >= MaxRungs)
        return Error{FormatText("Max Rungs already created, %d", MaxRungs)};
    SelectRung(FRungs.insert(FRungs.begin() + IndexOf(before), std::make_unique<TRung>())->get());
    return {};
}

Result<> TLadderProgram::Move(TLadderObject& object, TLadderObject& node)
{
    Modified = true;
    SelectRung(node.Owner);
    if (!object.AsInstruction())
        return Error{"Can only Move Instructions"};
    // The node ahead of it would be dropped on the way, and leaves it where it is anyhow.
    if (&node != object.Prev())
        node.Owner->InsertBefore(object.Owner->Unlink(object), node);
    return {};
}

void TLadderProgram::Remove(TLadderObject& object)
{
    TRungBranch& list = *object.Owner;
    SelectRung(&list);
    if (object.Partner)
        list.Unlink(*object.Partner);
    list.Unlink(object);
    Modified = true;
}

bool TLadderProgram::Delete()
{
    if (FCurLO && (FCurLO->AsInstruction() || FCurLO->Partner)) {
        Remove(*FCurLO);
        return true;
    }
    if (!FCurrentList || FCurrentList == FRungs.back().get())
        return false;
    if (FCurrentList->Start) {
        Remove(*FCurrentList->Start);
        return true;
    }
    const int index = IndexOf(FCurrentList->Rung());
    FRungs.erase(FRungs.begin() + index);
    SelectRung(FRungs[std::max(index - 1, 0)].get());
    Modified = true;
    return true;
}

bool TLadderProgram::Copy(InstructionClipboard& clipboard) const
{
    const TLadderInstruction* instruction = CurrentInstruction();
    if (instruction)
        clipboard = {instruction->Type, instruction->Title, instruction->Comment, instruction->Operands()};
    return instruction;
}

bool TLadderProgram::Paste(const InstructionClipboard& clipboard)
{
    // The last rung is neither saved nor compiled, so whatever stood in it would be lost.
    if (!FCurLO || FCurLO->Type != LOType::Node || !IsInstruction(clipboard.type) ||
        FCurLO->Owner == FRungs.back().get())
        return false;
    auto instruction = std::make_unique<TLadderInstruction>(clipboard.type);
    instruction->Title = clipboard.title;
    instruction->Comment = clipboard.comment;
    instruction->SetOperands(clipboard.operands);
    FCurLO->Owner->InsertBefore(std::move(instruction), *FCurLO);
    DeselectAll();
    Modified = true;
    return true;
}

bool TLadderProgram::Change(LOType type, InstructionClipboard& clipboard)
{
    if (!IsInstruction(type) || !Copy(clipboard))
        return false;
    clipboard.type = type;
    TLadderObject& node = *FCurLO->Next();
    Remove(*FCurLO);
    SelectObject(node);
    return Paste(clipboard);
}

} // namespace telvo::ladder
