#include "ladder/editor/model/operands.h"

#include "common/uaf/uaf_limits.h"
#include "kits/utility/telvo_utl.h"
#include "platform/core/number_text.h"

#include <cmath>
#include <utility>

namespace telvo::ladder {
namespace {

constexpr int TimerPreset = 3;
constexpr int CounterPreset = 5;
constexpr int GasFlowValue = 6;
constexpr int TypeLetterCount = 3;
constexpr double LargestConstant = 1e15;
constexpr UafRange WordRange = {-32768, 32767};

bool ElementFits(LOType type, QChar source, int element)
{
    switch (KindOf(type).family) {
    case Family::Bit:
        return source != 'G' || element == 0;
    case Family::Timer:
        return element == TimerPreset;
    case Family::Counter:
        return element == CounterPreset;
    case Family::Reset:
        return true;
    default:
        // The lower elements of timers and counters are bits, which have no value to compute with.
        if (source == 'G')
            return element == 0 || element == GasFlowValue;
        return element >= (source == 'T' ? TimerPreset : source == 'N' ? CounterPreset : 0);
    }
}

bool BeginsConstant(const QString& operand)
{
    return !operand.isEmpty() && QStringLiteral("+-.0123456789").contains(operand.front());
}

bool IsIntegerDiagnostic(const QString& operand)
{
    const int element = GetUAFParam(operand, 3);
    if (GetUAFParam(operand, 2) != 0)
        return element != 1;
    return !UafRange{6, 16}.Contains(element) && !UafRange{25, 26}.Contains(element);
}

} // namespace

UafCheck ValidateUaf(LOType type, const QString& typed)
{
    const QString text = QString(typed).remove(' ');
    UafCheck check;
    if (text.isEmpty() || !IsInstruction(type) || !QLatin1String(KindOf(type).sourceLetters).contains(text.front()))
        return check;
    const QChar source = text.front();
    check.fields << source;
    check.position = 2;

    const UafLimits limits = UafLimitsOf(*UafSourceOf(source));
    const UafRange ranges[] = {limits.first, limits.second, {source == 'T' ? 0 : WordRange.minimum, WordRange.maximum}};
    for (int number = 0; number < (HasPreset(type) ? 3 : 2); ++number) {
        if (check.position >= text.size() || text[check.position - 1] != ',')
            return check;
        const QString field = text.mid(check.position).section(',', 0, 0);
        ++check.position;
        const auto value = ParseDecimal(field);
        if (!value || !ranges[number].Contains(*value) || (number == 1 && !ElementFits(type, source, *value)))
            return check;
        check.fields << field;
        check.position += field.size();
    }
    check.valid = true;
    return check;
}

QString InvalidUafText(LOType type, const UafCheck& check)
{
    const auto field = [&](int index) { return check.fields.value(index, "***"); };
    if (HasPreset(type)) {
        return FormatText("Invalid UAF at entry position %d <Source=%s, Channel=%s, Element=%s, Preset=%s",
                          check.position, field(0), field(1), field(2), field(3));
    }
    return FormatText("Invalid UAF at entry position %d <Source=%s, Group=%s, Element=%s>", check.position, field(0),
                      field(1), field(2));
}

std::optional<int> ParseDecimal(const QString& text)
{
    return text.contains('$') || text != text.trimmed() ? std::nullopt : ParseInteger(text);
}

bool CheckNumericOperand(const QString& text)
{
    return text.contains('.') ? text == text.trimmed() && ParseFloat(text) : ParseDecimal(text).has_value();
}

QString NormalizeNumber(const QString& text)
{
    if (text.contains(','))
        return text;
    if (text.contains('E') || text.contains('.')) {
        const auto value = ParseFloat(text);
        if (!value || std::abs(*value) > LargestConstant)
            return {};
        return text.contains('E') ? text : FixedText(*value);
    }
    const auto value = ParseDecimal(text);
    if (!value)
        return {};
    return WordRange.Contains(*value) ? text : FixedText(*value);
}

QString FixedText(double value)
{
    return QString::number(value, 'f', 6);
}

QString FirstFields(const QString& operand, int count)
{
    return operand.section(',', 0, count - 1);
}

QString OperandTypeLetter(LOType type, const QString& operand)
{
    if (operand.isEmpty())
        return {};
    const Family family = KindOf(type).family;
    const QChar source = operand.front();
    if (SlotCount(type) > 0 && BeginsConstant(operand))
        return "C";
    if (SlotCount(type) > 0 && source == 'D')
        return IsIntegerDiagnostic(operand) ? "I" : "F";
    if (source == 'A' && family != Family::Bit && family != Family::Math)
        return family == Family::Compare ? "I" : "A";
    return QStringLiteral("BNT").contains(source) ? "I" : "F";
}

QString BuildOperands(LOType type, const QStringList& operands)
{
    QString letters;
    QString fields;
    for (const QString& operand : operands) {
        letters += OperandTypeLetter(type, operand);
        if (!operand.isEmpty())
            fields += ',' + operand;
    }
    return letters.leftJustified(TypeLetterCount, 'Z') + fields;
}

QStringList ParseOperands(LOType type, const QString& text)
{
    QStringList operands;
    QString rest = text.section(',', 1);
    while (operands.size() < SlotCount(type)) {
        int fields = BeginsConstant(rest) ? 1 : 3;
        if (fields > 1 && KindOf(type).family == Family::Compare && !UafSourceIndex(rest.isEmpty() ? ' ' : rest[0]))
            fields = 0;
        operands << (fields > 0 ? FirstFields(rest, fields) : QString());
        rest = rest.section(',', fields);
    }
    return operands;
}

} // namespace telvo::ladder
