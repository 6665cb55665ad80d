#include "ladder/assembler/prologue.h"

#include <bit>

namespace telvo::assembler {

Words PrologueWords(OperandPrologue loads, bool startsRung, const OperandValues& values)
{
    Words words;
    const auto addIf = [&words](bool wanted, std::initializer_list<Word> instruction) {
        if (wanted)
            words.insert(words.end(), instruction);
    };
    const auto real = std::bit_cast<std::uint32_t>(values.real);

    addIf(startsRung, {m68k::LoadD0, 1});
    addIf(loads & load::A1, {0x227C, DataPage, values.first});
    addIf(loads & load::A2, {0x247C, DataPage, values.second});
    addIf(loads & load::A3, {0x267C, DataPage, values.destination});
    addIf(loads & load::D1, {0x323C, values.element});
    addIf(loads & load::D2, {0x343C, values.immediate});
    addIf(loads & load::D3, {0x363C, values.secondBit});
    addIf(loads & load::D4, {0x283C, static_cast<Word>(real >> 16), static_cast<Word>(real)});
    return words;
}

} // namespace telvo::assembler
