#include "ladder/assembler/intermediate.h"

#include "ladder/assembler/assembly_error.h"
#include "ladder/assembler/files.h"
#include "ladder/assembler/opcodes.h"
#include "ladder/assembler/slots.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace telvo::assembler {
namespace {

/// Each file is a fixed number of little-endian entries.
struct Layout {
    const char* name;
    std::size_t entries;
    std::size_t entrySize;
};

constexpr std::size_t SlotSize = std::tuple_size_v<InstructionSlot>;
constexpr std::uint32_t EndMark = 0xFFFFFFFF;

constexpr Layout SlotsFile{"hugebuff.bin", (MaxInstructions * SlotSize), 2};
constexpr Layout OperandsFile{"uafs.bin", OperandStreamSize, 4};
constexpr Layout OpcodesFile{"ldrlist.bin", MaxInstructions, 2};
constexpr Layout MarksFile{"newrung.bin", MaxInstructions, 2};
constexpr Layout CountFile{"totldrin.bin", 2, 2};
constexpr Layout ProloguesFile{"regovhd.bin", MaxInstructions, 2};

class TEntryFile {
public:
    explicit TEntryFile(const Layout& layout) : FLayout(layout), FBytes(layout.entries * layout.entrySize, '\0') {}

    static TEntryFile Load(const Layout& layout)
    {
        TEntryFile file(layout);
        auto bytes = ReadFile(layout.name);
        if (!bytes)
            throw file.CannotOpen();
        file.Require(bytes->size() == file.FBytes.size());
        file.FBytes = std::move(*bytes);
        return file;
    }

    void Save() const
    {
        if (!WriteFile(FLayout.name, FBytes))
            throw CannotOpen();
    }

    std::uint32_t Get(std::size_t index) const
    {
        std::uint32_t value = 0;
        for (std::size_t byte = FLayout.entrySize; byte-- > 0;)
            value = value << 8 | static_cast<unsigned char>(FBytes[index * FLayout.entrySize + byte]);
        return value;
    }

    void Set(std::size_t index, std::size_t value)
    {
        for (std::size_t byte = 0; byte < FLayout.entrySize; ++byte, value >>= 8)
            FBytes[index * FLayout.entrySize + byte] = static_cast<char>(value);
    }

    void Require(bool sound) const
    {
        if (!sound)
            throw AssemblyError(std::string(FLayout.name) + " is damaged");
    }

private:
    AssemblyError CannotOpen() const { return AssemblyError(std::string("Can't open ") + FLayout.name); }

    Layout FLayout;
    std::string FBytes;
};

OperandStream ReadOperands(const TEntryFile& file)
{
    OperandStream operands;
    for (std::uint32_t entry; (entry = file.Get(operands.size())) != EndMark;) {
        operands += static_cast<char>(entry);
        file.Require(entry <= 0xFF && operands.size() < OperandStreamSize);
    }
    return operands;
}

} // namespace

std::size_t Instruction::Length() const
{
    return mark == RungMark::Branch ? BranchLength : prologueLength + OpcodeLengthTable()[opcode];
}

void SaveIntermediate(const Intermediate& program)
{
    TEntryFile slots(SlotsFile), operands(OperandsFile), opcodes(OpcodesFile), marks(MarksFile), counts(CountFile),
        prologues(ProloguesFile);

    const std::size_t count = program.instructions.size();
    counts.Set(0, count);
    counts.Set(1, count);
    for (std::size_t index = 0; index < count; ++index) {
        const Instruction& instruction = program.instructions[index];
        for (std::size_t word = 0; word < instruction.Length(); ++word)
            slots.Set(index * SlotSize + word, instruction.slot[word]);
        opcodes.Set(index, instruction.opcode);
        marks.Set(index, static_cast<Word>(instruction.mark));
        prologues.Set(index, instruction.prologueLength);
    }
    if (program.lastLineEnded && count < MaxInstructions)
        marks.Set(count, static_cast<Word>(RungMark::RungStart));

    for (std::size_t index = 0; index < program.operands.size(); ++index)
        operands.Set(index, static_cast<unsigned char>(program.operands[index]));
    operands.Set(program.operands.size(), EndMark);

    for (const TEntryFile* file : {&slots, &operands, &opcodes, &marks, &counts, &prologues})
        file->Save();
}

Intermediate LoadIntermediate()
{
    const auto slots = TEntryFile::Load(SlotsFile);
    const auto operands = TEntryFile::Load(OperandsFile);
    const auto opcodes = TEntryFile::Load(OpcodesFile);
    const auto marks = TEntryFile::Load(MarksFile);
    const auto counts = TEntryFile::Load(CountFile);
    const auto prologues = TEntryFile::Load(ProloguesFile);

    const std::size_t count = counts.Get(0);
    counts.Require(count >= 1 && count <= MaxInstructions);

    Intermediate program{.operands = ReadOperands(operands)};
    for (std::size_t index = 0; index < count; ++index) {
        Instruction instruction{.opcode = static_cast<Word>(opcodes.Get(index)),
                                .mark = static_cast<RungMark>(marks.Get(index)),
                                .prologueLength = static_cast<Word>(prologues.Get(index))};
        opcodes.Require(instruction.opcode < OpcodeTable().size());
        const Opcode& opcode = OpcodeTable()[instruction.opcode];
        marks.Require(opcode.family == Family::Branch ? instruction.mark == RungMark::Branch
                                                      : instruction.mark < RungMark::Branch);
        prologues.Require(instruction.prologueLength ==
                          PrologueWords(opcode.prologue, instruction.mark == RungMark::RungStart).size());
        for (std::size_t word = 0; word < instruction.Length(); ++word)
            instruction.slot[word] = static_cast<Word>(slots.Get(index * SlotSize + word));
        program.instructions.push_back(instruction);
    }
    // The code is emitted as it stands, so a damaged word or displacement would crash the unit.
    std::vector<Instruction> laidOut = program.instructions;
    std::ranges::for_each(laidOut, LayOutSlot);
    LayOutBranches(laidOut);
    for (std::size_t index = 0; index < count; ++index)
        slots.Require(laidOut[index].slot == program.instructions[index].slot);
    program.lastLineEnded = count < MaxInstructions && marks.Get(count) != 0;
    return program;
}

void RemoveIntermediate()
{
    for (const Layout& layout : {SlotsFile, OpcodesFile, OperandsFile, MarksFile, CountFile, ProloguesFile})
        RemoveFile(layout.name);
}

} // namespace telvo::assembler
