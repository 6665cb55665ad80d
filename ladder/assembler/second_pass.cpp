#include "ladder/assembler/second_pass.h"

#include "ladder/assembler/assembly_error.h"
#include "ladder/assembler/files.h"
#include "ladder/assembler/intermediate.h"
#include "ladder/assembler/opcodes.h"
#include "ladder/assembler/operand_decoder.h"

#include <algorithm>
#include <charconv>
#include <tuple>

namespace telvo::assembler {
namespace {

constexpr const char* ScratchFile = "ladder.tmp";
constexpr std::size_t DigitsPerWord = 4;
constexpr std::size_t ListedWordsPerLine = 10;

/// The finished words of each instruction, and last the jump back into the firmware.
std::vector<Words> GenerateCode(const Intermediate& program)
{
    TOperandDecoder decoder(program.operands);
    std::vector<Words> code;
    int rung = 0;
    for (const Instruction& instruction : program.instructions) {
        const Opcode& opcode = OpcodeTable()[instruction.opcode];
        const bool startsRung = instruction.mark == RungMark::RungStart;
        if (startsRung || code.empty())
            ++rung;
        Words& words = code.emplace_back(instruction.slot.begin(), instruction.slot.begin() + instruction.Length());
        try {
            std::ranges::copy(PrologueWords(opcode.prologue, startsRung, decoder.Decode(opcode)), words.begin());
        } catch (const AssemblyError& error) {
            throw AssemblyError("Rung " + std::to_string(rung) + ", " + opcode.name + ": " + error.what());
        }
    }
    code.push_back({m68k::Jump, FirmwarePage, static_cast<Word>(Firmware::EndOfScan)});
    return code;
}

/// Lower-case hexadecimal, padded with blanks on the left.
std::string WordText(Word word)
{
    char digits[DigitsPerWord];
    const std::string text(digits, std::to_chars(digits, digits + DigitsPerWord, word, 16).ptr);
    return std::string(DigitsPerWord - text.size(), ' ') + text;
}

void WriteLoadImage(const std::string& fileName, const std::vector<Words>& code)
{
    std::string text;
    for (const Words& words : code) {
        for (const Word word : words)
            text += WordText(word);
    }
    auto image = WriteFile(ScratchFile, text) ? ReadFile(ScratchFile) : std::nullopt;
    if (!image)
        throw AssemblyError("Can't open ladder.tmp");
    std::ranges::replace(*image, ' ', '0');
    if (!WriteFile(fileName, *image))
        throw AssemblyError("Can't open *.LOD");
}

/// The code as source text for a 68000 assembler.
std::string Listing(const std::vector<Words>& code)
{
    std::string text;
    for (const Words& words : code) {
        for (std::size_t index = 0; index < words.size(); ++index)
            text.append(index % ListedWordsPerLine == 0 ? "\n\tDC.W\t$" : ",$").append(WordText(words[index]));
    }
    return text;
}

} // namespace

void SecondPass(const std::string& programName)
{
    const std::vector<Words> code = GenerateCode(LoadIntermediate());
    WriteLoadImage(programName + ".Lod", code);

    const std::string listingFile = programName + ".hex";
    std::ignore = WriteFile(listingFile, Listing(code)); // Nothing depends on it.

    RemoveIntermediate();
    RemoveFile(ScratchFile);
    RemoveFile(listingFile);
}

} // namespace telvo::assembler
