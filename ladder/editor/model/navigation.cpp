#include "ladder/editor/model/navigation.h"

namespace telvo::ladder {
namespace {

void CollectInSearchOrder(const TRungBranch& list, std::vector<TLadderObject*>& objects)
{
    for (const auto& object : list.Objects())
        objects.push_back(object.get());
    for (const auto& object : list.Objects()) {
        if (object->Branch)
            CollectInSearchOrder(*object->Branch, objects);
    }
}

} // namespace

TLadderObject& StepFrom(TLadderObject& from, Step step)
{
    const TRungBranch& list = *from.Owner;
    switch (step) {
    case Step::PreviousNode:
        return from.Prev() ? *from.Prev() : list.Start ? *list.Start : from;
    case Step::NextNode:
        return from.Next() ? *from.Next() : list.Start ? *list.Start->Partner : from;
    case Step::StartOfList:
        return list.FirstNode();
    case Step::EndOfList:
        return list.LastNode();
    case Step::StartOfBranch:
        return list.Start ? *list.Start : list.FirstNode();
    case Step::IntoBranch:
        return from.Branch ? from.Branch->FirstNode() : from.Partner ? from.Partner->Branch->LastNode() : from;
    }
    return from;
}

std::vector<TLadderInstruction*> FindInstructions(const TLadderProgram& program, const QString& text, bool onward)
{
    std::vector<TLadderObject*> objects;
    for (const auto& rung : program.CodeRungs())
        CollectInSearchOrder(*rung, objects);

    const TLadderObject* after = nullptr;
    if (onward && program.CurrentList())
        after = program.CurLO() ? program.CurLO() : &program.CurrentList()->Rung().FirstNode();

    const QString sought = text.toUpper();
    std::vector<TLadderInstruction*> matches;
    for (TLadderObject* object : objects) {
        TLadderInstruction* instruction = object->AsInstruction();
        if (!after && instruction && !sought.isEmpty() &&
            (instruction->Mnemonic().contains(sought) || instruction->Operands().contains(sought)))
            matches.push_back(instruction);
        if (object == after)
            after = nullptr;
    }
    return matches;
}

} // namespace telvo::ladder
