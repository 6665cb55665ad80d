#include "ladder/editor/model/object_types.h"

#include <array>

namespace telvo::ladder {
namespace {

constexpr auto ContactLetters = "BCGINOT";
constexpr auto CompareLetters = "ACDGINOTV";
constexpr auto MathLetters = "CDGINOTV";

constexpr auto Kinds = std::to_array<InstructionKind>({
    {Family::Bit, "TLadderXIC", "XIC", ContactLetters, false, "I,0,0"},
    {Family::Bit, "TLadderXIO", "XIO", ContactLetters, false, "I,0,0"},
    {Family::Bit, "TLadderOTE", "OTE", "BO", true, "O,0,0"},
    {Family::Bit, "TLadderOTL", "OTL", "BO", true, "O,0,0"},
    {Family::Bit, "TLadderOTU", "OTU", "BO", true, "O,0,0"},
    {Family::Bit, "TLadderOSR", "OSR", "B", false, "B,0,0"},
    {Family::Timer, "TLadderTON", "TON", "T", true, "T,0,3,0"},
    {Family::Timer, "TLadderTOFF", "TOF", "T", true, "T,0,3,0"},
    {Family::Timer, "TLadderRTO", "RTO", "T", true, "T,0,3,0"},
    {Family::Counter, "TLadderCTU", "CTU", "N", true, "N,0,5,0"},
    {Family::Counter, "TLadderCTD", "CTD", "N", true, "N,0,5,0"},
    {Family::Reset, "TLadderRES", "RES", "ANOT", true, "T,0,0"},
    {Family::Compare, "TLadderCompareEQU", "EQU", CompareLetters, false, "", "A=B"},
    {Family::Compare, "TLadderCompareNEQ", "NEQ", CompareLetters, false, "", "A<>B"},
    {Family::Compare, "TLadderCompareLES", "LES", CompareLetters, false, "", "A<B"},
    {Family::Compare, "TLadderCompareLEQ", "LEQ", CompareLetters, false, "", "A<=B"},
    {Family::Compare, "TLadderCompareGRT", "GRT", CompareLetters, false, "", "A>B"},
    {Family::Compare, "TLadderCompareGEQ", "GEQ", CompareLetters, false, "", "A>=B"},
    {Family::Math, "TLadderMathADD", "ADD", MathLetters, true, "", "D=A+B"},
    {Family::Math, "TLadderMathSUB", "SUB", MathLetters, true, "", "D=A-B"},
    {Family::Math, "TLadderMathMUL", "MUL", MathLetters, true, "", "D=A*B"},
    {Family::Math, "TLadderMathDIV", "DIV", MathLetters, true, "", "D=A/B"},
    {Family::Math, "TLadderMathMOV", "MOV", MathLetters, true, "", "A->B"},
    {Family::Math, "TLadderMathExp", "XPY", MathLetters, true, "", "D=A^B"},
});

} // namespace

const InstructionKind& KindOf(LOType type)
{
    return Kinds.at(static_cast<std::size_t>(type) - static_cast<std::size_t>(LOType::XIC));
}

bool HasPreset(LOType type)
{
    return type >= LOType::TON && type <= LOType::CTD;
}

int SlotCount(LOType type)
{
    if (type < LOType::EQU)
        return 0;
    return type < LOType::ADD || type == LOType::MOV ? 2 : 3;
}

QString ClassNameOf(LOType type)
{
    switch (type) {
    case LOType::End:
        return "TLadderEnd";
    case LOType::Node:
        return "TRungNode";
    case LOType::BranchStart:
        return "TBranchStart";
    case LOType::BranchEnd:
        return "TBranchEnd";
    default:
        return KindOf(type).className;
    }
}

} // namespace telvo::ladder
