#include "ladder/assembler/machine_code.h"

namespace telvo::assembler {

void TCodeBuilder::Emit(std::initializer_list<Word> words)
{
    FWords.insert(FWords.end(), words);
}

void TCodeBuilder::Emit(Word instruction, m68k::Source source)
{
    FWords.push_back(instruction | source);
}

void TCodeBuilder::Call(Firmware routine)
{
    Emit({m68k::Call, FirmwarePage, static_cast<Word>(routine)});
}

void TCodeBuilder::BranchTo(Label label, Word instruction)
{
    Emit({instruction, 0});
    FDisplacements.emplace_back(FWords.size() - 1, label);
}

void TCodeBuilder::Place(Label label)
{
    FPlaces[label] = FWords.size();
}

Words TCodeBuilder::Finish()
{
    Place(Label::End);
    // A displacement counts bytes from its own word.
    for (const auto& [position, label] : FDisplacements)
        FWords[position] = static_cast<Word>((FPlaces.at(label) - position) * sizeof(Word));
    return FWords;
}

} // namespace telvo::assembler
