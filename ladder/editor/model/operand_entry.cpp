#include "ladder/editor/model/operand_entry.h"

#include "ladder/editor/model/operands.h"

namespace telvo::ladder {
namespace {
constexpr int AttemptsBeforeDefault = 3;
constexpr int ChannelFields = 2;
} // namespace

TOperandEntry::TOperandEntry(TLadderInstruction& instruction, std::optional<int> slot, bool channelOnly)
    : FInstruction(instruction), FSlot(slot)
{
    const QString& operands = instruction.Operands();
    if (channelOnly && HasPreset(instruction.Type) && FirstFields(operands, 1) == instruction.Kind().sourceLetters)
        FPresetTail = operands.mid(FirstFields(operands, ChannelFields).size());
}

QString TOperandEntry::InitialText() const
{
    return FSlot ? FInstruction.Slots()[*FSlot] : FInstruction.Operands().chopped(FPresetTail.size());
}

QString TOperandEntry::DefaultText() const
{
    const QString operands = FSlot ? "I,0,0" : FInstruction.Kind().defaultOperands;
    return FPresetTail.isEmpty() ? operands : FirstFields(operands, ChannelFields);
}

TOperandEntry::Outcome TOperandEntry::Enter(const QString& typed, const UnitCheck& unitHas)
{
    const QString text = typed.trimmed().toUpper();
    if (FSlot && CheckNumericOperand(NormalizeNumber(text)))
        return Store(NormalizeNumber(text));

    const UafCheck check = ValidateUaf(FInstruction.Type, FSlot ? NormalizeNumber(text) : text);
    if (check)
        return unitHas(check.Text()) ? Store(check.Text()) : Outcome{Verdict::NotInUnit};
    if (!FPresetTail.isEmpty() && check.fields.size() == ChannelFields)
        return Store(check.Text() + FPresetTail);

    const QString message = InvalidUafText(FInstruction.Type, check);
    if (++FFailedEntries < AttemptsBeforeDefault)
        return {Verdict::Invalid, message, text};
    FFailedEntries = 0;
    return {Verdict::Invalid, message + "\n\t\t****** Input defaulted ******", DefaultText()};
}

TOperandEntry::Outcome TOperandEntry::Store(const QString& text)
{
    if (FSlot)
        FInstruction.SetSlot(*FSlot, text);
    else
        FInstruction.SetOperands(text);
    return {Verdict::Stored};
}

} // namespace telvo::ladder
