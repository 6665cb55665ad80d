#include "ladder/editor/model/ladder_objects.h"

#include "ladder/editor/model/operands.h"
#include "platform/core/number_text.h"

#include <algorithm>

namespace telvo::ladder {
namespace {

/// A valid data point with its numbers in their plainest form.
std::optional<QString> CanonicalUaf(LOType type, const QString& text)
{
    UafCheck check = ValidateUaf(type, text);
    if (!check)
        return std::nullopt;
    for (qsizetype field = 1; field < check.fields.size(); ++field)
        check.fields[field] = QString::number(*ParseDecimal(check.fields[field]));
    return check.Text();
}

} // namespace

QString SlotName(int slot)
{
    return QStringLiteral("ABD").mid(slot, 1);
}

TLadderObject::TLadderObject(LOType type)
    : Type(type), Branch(type == LOType::BranchStart ? std::make_unique<TRungBranch>(this) : nullptr)
{
}

TLadderObject::~TLadderObject() = default;

TLadderInstruction* TLadderObject::AsInstruction()
{
    return dynamic_cast<TLadderInstruction*>(this);
}

const TLadderInstruction* TLadderObject::AsInstruction() const
{
    return dynamic_cast<const TLadderInstruction*>(this);
}

TLadderObject* TLadderObject::Next() const
{
    return this == &Owner->LastNode() ? nullptr : Owner->Objects()[Owner->IndexOf(*this) + 1].get();
}

TLadderObject* TLadderObject::Prev() const
{
    return this == &Owner->FirstNode() ? nullptr : Owner->Objects()[Owner->IndexOf(*this) - 1].get();
}

bool TLadderObject::IsOnUpperPath() const
{
    int open = 0;
    for (const TLadderObject* before = Prev(); before; before = before->Prev())
        open += (before->Type == LOType::BranchStart) - (before->Type == LOType::BranchEnd);
    return open > 0;
}

int TLadderObject::SeqNum() const
{
    int next = 0;
    int own = -1;
    ForEachObject(Owner->Rung(), [&](const TLadderObject& object) {
        if (&object == this)
            own = next;
        ++next;
    });
    return own;
}

QString TLadderObject::Info() const
{
    return FormatText("%s, BranchLevel=%d, SeqNum=%d", ClassNameOf(Type), Owner->BranchLevel(), SeqNum());
}

TLadderInstruction::TLadderInstruction(LOType type) : TLadderObject(type)
{
    SetOperands(Kind().defaultOperands);
}

void TLadderInstruction::SetOperands(const QString& text)
{
    FOperands = text;
    FSlots = ParseOperands(Type, text);
}

void TLadderInstruction::SetSlot(int slot, const QString& text)
{
    FSlots[slot] = text;
    FOperands = BuildOperands(Type, FSlots);
}

QStringList TLadderInstruction::DataPoints() const
{
    QStringList points = FSlots.isEmpty() ? QStringList{FOperands} : FSlots;
    points.removeIf([](const QString& operand) { return operand.isEmpty() || CheckNumericOperand(operand); });
    return points;
}

QString TLadderInstruction::TypeLetters(const QString& operand) const
{
    return OperandTypeLetter(Type, operand) + "ZZ";
}

std::optional<QString> TLadderInstruction::SlotText(int slot) const
{
    const QString& operand = FSlots[slot];
    const bool isMath = Kind().family == Family::Math;
    const bool isDestination = isMath && slot == FSlots.size() - 1;
    if (CheckNumericOperand(operand)) {
        if (isDestination || (!isMath && slot == SlotA))
            return std::nullopt;
        // The assembler would take the letter of an exponent for a source.
        return operand.contains('E', Qt::CaseInsensitive) ? FixedText(*ParseFloat(operand)) : operand;
    }
    const auto point = CanonicalUaf(Type, operand);
    const bool readOnly = point && QStringLiteral("GDA").contains(point->front());
    return isDestination && readOnly ? std::nullopt : point;
}

std::optional<QString> TLadderInstruction::AssemblerText() const
{
    if (FSlots.isEmpty()) {
        const auto point = CanonicalUaf(Type, FOperands);
        return point ? std::optional<QString>(Mnemonic() + TypeLetters(*point) + ',' + *point) : std::nullopt;
    }
    QStringList operands;
    for (int slot = 0; slot < FSlots.size(); ++slot) {
        const auto text = SlotText(slot);
        if (!text)
            return std::nullopt;
        operands << *text;
    }
    return Mnemonic() + BuildOperands(Type, operands);
}

QString TLadderInstruction::Info() const
{
    const QString letters = FSlots.isEmpty() ? TypeLetters(FOperands) + ',' : QString();
    return FormatText("%s, Instr=%s", ClassNameOf(Type), Mnemonic() + letters + FOperands);
}

TRungBranch::TRungBranch(TLadderObject* start) : Start(start)
{
    FObjects.emplace_back(std::make_unique<TLadderObject>(LOType::Node))->Owner = this;
}

std::size_t TRungBranch::IndexOf(const TLadderObject& object) const
{
    return std::ranges::find(FObjects, &object, &std::unique_ptr<TLadderObject>::get) - FObjects.begin();
}

int TRungBranch::BranchLevel() const
{
    return Start ? Start->Owner->BranchLevel() + 1 : 0;
}

TRung& TRungBranch::Rung()
{
    return Start ? Start->Owner->Rung() : dynamic_cast<TRung&>(*this);
}

int TRungBranch::InstructionCount() const
{
    return std::ranges::count_if(FObjects, [](const auto& object) { return IsInstruction(object->Type); });
}

int TRungBranch::BranchStartCount() const
{
    return std::ranges::count_if(FObjects, [](const auto& object) { return object->Type == LOType::BranchStart; });
}

QString TRungBranch::Info() const
{
    return FormatText("%s, Branch level %d, Instruction Count=%d", Start ? "TBranch" : "TRung", BranchLevel(),
                      InstructionCount());
}

TLadderObject& TRungBranch::InsertBefore(std::unique_ptr<TLadderObject> object, const TLadderObject& node)
{
    TLadderObject& inserted = *object;
    inserted.Owner = this;
    const auto place = FObjects.insert(FObjects.begin() + IndexOf(node), std::move(object));
    (*FObjects.insert(place, std::make_unique<TLadderObject>(LOType::Node)))->Owner = this;
    Rung().LaidOut = false;
    return inserted;
}

TLadderObject& TRungBranch::AddBranch(const TLadderObject& node)
{
    TLadderObject& start = InsertBefore(std::make_unique<TLadderObject>(LOType::BranchStart), node);
    start.Partner = &InsertBefore(std::make_unique<TLadderObject>(LOType::BranchEnd), node);
    start.Partner->Partner = &start;
    return start;
}

std::unique_ptr<TLadderObject> TRungBranch::Unlink(const TLadderObject& object)
{
    const auto place = FObjects.begin() + IndexOf(object);
    std::unique_ptr<TLadderObject> taken = std::move(*place);
    FObjects.erase(place - 1, place + 1);
    Rung().LaidOut = false;
    return taken;
}

void ForEachObject(const TRungBranch& list, const std::function<void(TLadderObject&)>& visit)
{
    for (const auto& object : list.Objects()) {
        visit(*object);
        if (object->Branch)
            ForEachObject(*object->Branch, visit);
    }
}

void ForEachInstruction(const TRungBranch& list, const std::function<void(TLadderInstruction&)>& visit)
{
    ForEachObject(list, [&](TLadderObject& object) {
        if (TLadderInstruction* instruction = object.AsInstruction())
            visit(*instruction);
    });
}

} // namespace telvo::ladder
