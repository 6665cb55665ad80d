#include "ladder/editor/model/instruction_face.h"

#include "kits/utility/telvo_utl.h"
#include "ladder/editor/model/operands.h"
#include "platform/core/number_text.h"

namespace telvo::ladder {
namespace {

bool RelationHolds(const TLadderInstruction& compare)
{
    const QString& operandB = compare.Slots()[SlotB];
    // The unit holds its values, and so compares them, in single precision.
    const auto a = static_cast<float>(compare.Live->values[SlotA]);
    const auto b =
        static_cast<float>(CheckNumericOperand(operandB) ? *ParseFloat(operandB) : compare.Live->values[SlotB]);
    switch (compare.Type) {
    case LOType::EQU:
        return a == b;
    case LOType::NEQ:
        return a != b;
    case LOType::LES:
        return a < b;
    case LOType::LEQ:
        return a <= b;
    case LOType::GRT:
        return a > b;
    default:
        return a >= b;
    }
}

void AddSlots(InstructionFace& face, const TLadderInstruction& instruction)
{
    face.operand = instruction.Kind().formula;
    for (int slot = 0; slot < instruction.Slots().size(); ++slot) {
        const QString& operand = instruction.Slots()[slot];
        const bool showsValue = instruction.Live && !CheckNumericOperand(operand);
        face.rows << SlotName(slot) + '=' + (showsValue ? FormatNumber(instruction.Live->values[slot]) : operand);
    }
    face.mnemonic.lit = instruction.Live && instruction.Kind().family == Family::Compare && RelationHolds(instruction);
}

void AddCount(InstructionFace& face, const TLadderInstruction& instruction, const MonitorRecord& record)
{
    const Lamp third = instruction.Type == LOType::CTU   ? Lamp{"OV", record.overflow}
                       : instruction.Type == LOType::CTD ? Lamp{"UN", record.underflow}
                                                         : Lamp{"RN", record.timing};
    face.operand = FirstFields(instruction.Operands(), 2);
    face.cells = {{"EN", record.energized}, {"DN", record.done}, third};
    face.rows << "CNT=" + (instruction.Live ? FormatGeneral(record.values[SlotA]) : QString())
              << "PRE=" + QString::number(GetUAFParam(instruction.Operands(), 4));
}

} // namespace

InstructionFace FaceOf(const TLadderInstruction& instruction)
{
    const MonitorRecord record = instruction.Live.value_or(MonitorRecord{});
    InstructionFace face{{instruction.Type == LOType::XPY ? "POW" : instruction.Mnemonic(), record.energized},
                         instruction.Operands()};
    if (!instruction.Slots().isEmpty())
        AddSlots(face, instruction);
    else if (HasPreset(instruction.Type))
        AddCount(face, instruction, record);
    else if (instruction.Type == LOType::RES && !face.operand.startsWith('O'))
        face.operand = FirstFields(face.operand, 2);
    return face;
}

} // namespace telvo::ladder
