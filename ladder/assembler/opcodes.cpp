#include "ladder/assembler/opcodes.h"

#include "ladder/assembler/arithmetic_templates.h"

#include <algorithm>
#include <charconv>
#include <span>

namespace telvo::assembler {
namespace {

using namespace load;

/// An opcode whose template is fixed, as hexadecimal words.
struct Row {
    std::string_view name;
    Family family;
    OperandPrologue prologue;
    std::string_view words;
};

constexpr Row BitConditions[] = {
    {"xicfzz", Family::Contact, A1, "2211 6600 000A 0240 0000 6000 0006 0240 0001"},
    {"xicizz", Family::Contact, A1 | D2, "0511 6600 000A 0240 0000 6000 0006 0240 0001"},
    {"xicazz", Family::Contact, A2 | D1 | D2 | D3, "0512 6600 0010 0712 6600 000A 0240 0000 6000 0006 0240 0001"},
    {"xiofzz", Family::Contact, A1, "2211 6700 000A 0240 0000 6000 0006 0240 0001"},
    {"xioizz", Family::Contact, A1 | D2, "0511 6700 000A 0240 0000 6000 0006 0240 0001"},
    {"xioazz", Family::Contact, A2 | D1 | D2 | D3, "0512 6700 0010 0712 6700 000A 0240 0000 6000 0006 0240 0001"},
    {"osrizz", Family::OneShot, A2 | D2,
     "3200 6700 0012 0512 6600 0014 303C 0001 05D2 6000 000C 0592 6000 0004 0592 4240"},
};

// Coils on an alarm have no code: the second pass refuses them.
constexpr Row Outputs[] = {
    {"otefzz", Family::Coil, A1,
     "B3FC 000A 0FA4 6200 000E 3229 0006 0C41 0100 6400 0014 3200 6600 0008 4291 6000 0008 22BC 3F80 0000"},
    {"oteizz", Family::Coil, A2 | D2, "3200 6700 0008 05D2 6000 0004 0592"},
    {"oteazz", Family::AlarmCoil, 0, ""},
    {"otlfzz", Family::Coil, A1,
     "B3FC 000A 0FA4 6200 000E 3229 0006 0C41 0100 6400 0014 3200 6700 000E 3211 6600 0008 22BC 3F80 0000"},
    {"otlizz", Family::Coil, A2 | D2, "3200 6700 0004 05D2"},
    {"otlazz", Family::AlarmCoil, D2 | D3, ""},
    {"otufzz", Family::Coil, A1,
     "B3FC 000A 0FA4 6200 000E 3229 0006 0C41 0100 6400 0014 3200 6700 000E 3211 6700 0008 22BC 0000 0000"},
    {"otuizz", Family::Coil, A2 | D2, "3200 6700 0004 0592"},
    {"tonizz", Family::Timer, A1 | A2 | D2,
     "3342 0002 08A9 0003 0001 3200 6700 0026 08E9 0000 0001 0829 0002 0001 6600 000C 08E9 0001 0001 6000 "
     "0020 08A9 0001 0001 6000 0016 08A9 0000 0001 08A9 0001 0001 08A9 0002 0001 4252"},
    {"tofizz", Family::Timer, A1 | A2 | D2,
     "3342 0002 08E9 0003 0001 3200 6700 001A 08E9 0000 0001 08A9 0001 0001 08E9 0002 0001 4252 6000 0022 "
     "08A9 0000 0001 0829 0002 0001 6600 000C 08A9 0001 0001 6000 0008 08E9 0001 0001"},
    {"rtoizz", Family::Timer, A1 | D2,
     "3342 0002 08A9 0003 0001 3200 6700 0026 08E9 0000 0001 0829 0002 0001 6600 000C 08E9 0001 0001 6000 "
     "0018 08A9 0001 0001 6000 000E 08A9 0000 0001 08A9 0001 0001"},
    {"ctuizz", Family::Counter, A1 | A2 | D2,
     "3342 0002 3200 6700 001C 08E9 0000 0001 0829 0006 0001 6600 001C 08E9 0006 0001 6000 001C 08A9 0000 "
     "0001 08A9 0006 0001 6000 002A 08E9 0006 0001 6000 0062 0C52 7FFF 6700 0036 5252 0829 0003 0001 6600 "
     "004E 0829 0004 0001 6600 0044 3229 0002 B252 6F00 000C 08A9 0002 0001 6000 0030 08E9 0002 0001 6000 "
     "0026 0829 0004 0001 6600 0014 5252 08E9 0003 0001 08E9 0002 0001 6000 000A 5252 08A9 0004 0001"},
    {"ctdizz", Family::Counter, A1 | A2 | D2,
     "3342 0002 3200 6700 001C 08E9 0001 0001 0829 0007 0001 6600 001C 08E9 0007 0001 6000 001C 08A9 0001 "
     "0001 08A9 0007 0001 6000 002A 08E9 0007 0001 6000 005C 0C52 8000 6700 0036 5352 0829 0004 0001 6600 "
     "0048 0829 0003 0001 6600 003E 3229 0002 B252 6F00 000C 08A9 0002 0001 6000 002A 08E9 0002 0001 6000 "
     "0020 0829 0003 0001 6600 000E 5352 08E9 0004 0001 6000 000A 5352 08A9 0003 0001"},
    {"resfzz", Family::Reset, A1, "B3FC 000A 0FA4 6200 000E 3229 0006 0C41 0100 6400 000A 3200 6700 0004 4291"},
    {"resizz", Family::Reset, A1 | A2, "3200 6700 000A 137C 0000 0001 4252"},
    {"resazz", Family::Reset, A1, "3200 6700 0006 32BC 0001"},
};

constexpr Row Moves[] = {
    {"moviiz", Family::Move, A1 | A3, "3200 6700 0008 3691 6000 0008 4240 6000 0006 303C 0001"},
    {"movciz", Family::Move, A3 | D2, "3200 6700 0008 3682 6000 0008 4240 6000 0006 303C 0001"},
    {"movfiz", Family::Move, A1 | A3,
     "3200 6700 0012 2F11 4EB9 0001 4350 588F 3680 6000 0008 4240 6000 0006 303C 0001"},
    {"movifz", Family::Move, A1 | A3,
     "3200 6700 0012 3F11 4EB9 0001 4360 548F 2680 6000 0008 4240 6000 0006 303C 0001"},
    {"movcfz", Family::Move, A2 | A3 | D2 | D4,
     "3200 6700 0048 0C42 0000 6700 002C 0C42 0001 6700 001E 0C52 0000 6700 001C 0C52 0001 6700 001A 0C52 "
     "0003 6700 0012 6000 001C 377C 0002 0006 2684 6000 0016 2744 000C 377C 0002 0006 6000 0008 4240 6000 "
     "0006 303C 0001"},
    {"movffz", Family::Move, A1 | A3, "3200 6700 0008 2691 6000 0008 4240 6000 0006 303C 0001"},
};

// Only the length of this row is used: the first pass writes each branch with its own displacement.
constexpr Row Branches[] = {{BranchToken, Family::Branch, 0, "3200 6600 0000"}};

struct Relation {
    std::string_view mnemonic;
    std::string_view branch; ///< Taken when the relation holds; the flags are those of second - first.
    bool ordered;
};

constexpr Relation Relations[] = {
    {"equ", "6700", false}, {"neq", "6600", false}, {"les", "6E00", true},
    {"leq", "6C00", true},  {"grt", "6D00", true},  {"geq", "6F00", true},
};

struct Comparison {
    std::string_view types;
    OperandPrologue prologue;
    std::string_view words;        ///< Up to the relation's branch.
    std::string_view orderedWords; ///< In place of `words` where the order of the operands matters.
};

constexpr Comparison Comparisons[] = {
    {"iiz", A1 | A2, "3200 6700 000A 3212 B251"},
    {"fiz", A1 | A2, "3200 6700 0012 2F11 4EB9 0001 4350 588F B052",
     "3200 6700 0014 2F11 4EB9 0001 4350 588F 3212 B240"},
    {"ffz", A1 | A2, "3200 6700 0014 2F11 2F12 4EB9 0001 4380 4A00 508F"},
    {"ifz", A1 | A2, "3200 6700 0012 2F12 4EB9 0001 4350 588F B051"},
    {"icz", A1 | D2, "3200 6700 0008 B451"},
    {"fcz", A1 | D4, "3200 6700 0014 2F11 2F04 4EB9 0001 4380 4A00 508F"},
};

constexpr std::string_view ComparisonTail = "0008 4240 6000 0006 303C 0001";

constexpr std::string_view ArithmeticTypes[] = {"iif", "icf", "cif", "fif", "iff", "cff", "fcf", "iii",
                                                "ici", "cii", "fii", "ifi", "cfi", "fci", "ffi", "fff"};

Words ParseWords(std::initializer_list<std::string_view> texts)
{
    constexpr std::size_t digits = 4;
    Words words;
    for (const std::string_view text : texts) {
        for (std::size_t at = 0; at + digits <= text.size(); at += digits + 1)
            std::from_chars(text.data() + at, text.data() + at + digits, words.emplace_back(), 16);
    }
    return words;
}

void AddRows(std::vector<Opcode>& table, std::span<const Row> rows)
{
    for (const Row& row : rows)
        table.push_back({std::string(row.name), row.family, row.prologue, ParseWords({row.words})});
}

void AddComparisons(std::vector<Opcode>& table)
{
    for (const Relation& relation : Relations) {
        for (const Comparison& form : Comparisons) {
            const auto head = relation.ordered && !form.orderedWords.empty() ? form.orderedWords : form.words;
            table.push_back({std::string(relation.mnemonic).append(form.types), Family::Comparison, form.prologue,
                             ParseWords({head, relation.branch, ComparisonTail})});
        }
    }
}

void AddArithmetic(std::vector<Opcode>& table, std::string_view mnemonic, Operation operation)
{
    for (const std::string_view types : ArithmeticTypes) {
        const OperandPrologue constant = types[2] == 'f' ? D4 : D2;
        const OperandPrologue prologue = (types[0] == 'c' ? constant : A1) | (types[1] == 'c' ? constant : A2) | A3;
        table.push_back(
            {std::string(mnemonic).append(types), Family::Arithmetic, prologue, ArithmeticTemplate(operation, types)});
    }
}

std::vector<Opcode> BuildTable()
{
    std::vector<Opcode> table;
    AddRows(table, BitConditions);
    AddComparisons(table);
    AddRows(table, Outputs);
    AddArithmetic(table, "add", Operation::Add);
    AddArithmetic(table, "sub", Operation::Subtract);
    AddArithmetic(table, "mul", Operation::Multiply);
    AddArithmetic(table, "div", Operation::Divide);
    AddRows(table, Moves);
    AddRows(table, Branches);
    AddArithmetic(table, "xpy", Operation::Power);
    return table;
}

} // namespace

const std::vector<Opcode>& OpcodeTable()
{
    static const std::vector<Opcode> table = BuildTable();
    return table;
}

const std::vector<Words>& CodeTemplateTable()
{
    static const std::vector<Words> templates = [] {
        std::vector<Words> rows;
        for (const Opcode& opcode : OpcodeTable())
            rows.push_back(opcode.code);
        return rows;
    }();
    return templates;
}

const std::vector<Word>& OpcodeLengthTable()
{
    static const std::vector<Word> lengths = [] {
        std::vector<Word> counts;
        for (const Words& row : CodeTemplateTable())
            counts.push_back(static_cast<Word>(row.size()));
        return counts;
    }();
    return lengths;
}

std::optional<Word> FindOpcode(std::string_view name)
{
    const auto& table = OpcodeTable();
    const auto found = std::ranges::find(table, name, &Opcode::name);
    if (found == table.end())
        return std::nullopt;
    return static_cast<Word>(found - table.begin());
}

} // namespace telvo::assembler
