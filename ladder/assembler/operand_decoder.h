#pragma once

#include "ladder/assembler/address_map.h"
#include "ladder/assembler/opcodes.h"
#include "ladder/assembler/prologue.h"

#include <string>
#include <string_view>

namespace telvo::assembler {

/// Walks the operand stream, one instruction after the other.
class TOperandDecoder {
public:
    /// `stream` must outlive the decoder.
    explicit TOperandDecoder(std::string_view stream) : FRest(stream) {}

    /// Consumes the operands of one instruction. Throws `AssemblyError` for one that is missing, lies outside
    /// the address map or does not suit the opcode.
    OperandValues Decode(const Opcode& opcode);

private:
    OperandValues DecodeContact(const Opcode& opcode);
    OperandValues DecodeCoil(const Opcode& opcode);
    OperandValues DecodeTimerOrCounter(std::string_view source);
    OperandValues DecodeReset(const Opcode& opcode);
    OperandValues DecodePositions(const Opcode& opcode);

    /// The next point, whatever stands before its letter.
    Point FindPoint(std::string_view sources);
    /// The point in the next field.
    Point ParseSourceGroupElement(std::string_view sources);
    Word DecodeOperandAddress();
    Word ParseIntConstant();
    float ParseFloatConstant();

    void SkipToOperand();
    /// Consumes a field and the separator after it.
    std::string TakeField();

    std::string_view FRest;
};

} // namespace telvo::assembler
