#pragma once

#include "ladder/editor/model/object_types.h"

#include <QRect>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A rung is a list of objects; a branch is a further list, owned by the object that opens it.
namespace telvo::ladder {

class TLadderInstruction;
class TRung;
class TRungBranch;

/// The operands of a compare or math instruction.
enum Slot { SlotA, SlotB, SlotD };

/// "A", "B" or "D".
QString SlotName(int slot);

/// What the unit last told about one instruction.
struct MonitorRecord {
    bool energized = false;
    bool done = false;
    bool timing = false;
    bool overflow = false;
    bool underflow = false;
    /// By `Slot`. The first is also the count of a timer or counter.
    std::array<double, 3> values{};
};

/// A node (insertion point), the start or end of a branch, the program's end, or an instruction.
class TLadderObject {
public:
    explicit TLadderObject(LOType type);
    virtual ~TLadderObject();

    const LOType Type;
    TRungBranch* Owner = nullptr;
    /// Of a branch start: the lower path. The upper path is what stands between the start and its end.
    std::unique_ptr<TRungBranch> Branch;
    /// Links a branch start and its end, both ways.
    TLadderObject* Partner = nullptr;
    /// Where the layout put it, counted from the corner of its rung.
    QRect Place;

    /// Null when it is none.
    TLadderInstruction* AsInstruction();
    const TLadderInstruction* AsInstruction() const;
    bool IsOutput() const { return IsInstruction(Type) && KindOf(Type).isOutput; }

    /// The neighbours in the same list; null at its ends.
    TLadderObject* Next() const;
    TLadderObject* Prev() const;
    /// Whether it stands between a branch start and its end.
    bool IsOnUpperPath() const;
    /// Its number within the rung, in the order of `ForEachObject`.
    int SeqNum() const;
    /// A line for the status bar.
    virtual QString Info() const;
};

class TLadderInstruction final : public TLadderObject {
public:
    explicit TLadderInstruction(LOType type);

    QString Title;
    QString Comment;
    /// Set while the instruction is monitored.
    std::optional<MonitorRecord> Live;

    const InstructionKind& Kind() const { return KindOf(Type); }
    QString Mnemonic() const { return Kind().mnemonic; }

    /// The text that the file holds: "I,0,3", "T,4,3,150" or "ICZ,N,0,6,100". It may be invalid.
    const QString& Operands() const { return FOperands; }
    void SetOperands(const QString& text);

    /// A, B and D of a compare or math instruction, as many as it has.
    const QStringList& Slots() const { return FSlots; }
    void SetSlot(int slot, const QString& text);

    /// The operands that are no constants, as stored.
    QStringList DataPoints() const;

    /// The opcode and its validated fields, for the assembler; nothing when an operand does not fit.
    std::optional<QString> AssemblerText() const;
    bool CheckOperands() const { return AssemblerText().has_value(); }

    QString Info() const override;

private:
    QString TypeLetters(const QString& operand) const;
    std::optional<QString> SlotText(int slot) const;

    QString FOperands;
    QStringList FSlots;
};

/// A list of objects. It always begins and ends with a node, and one node stands between any two others.
class TRungBranch {
public:
    /// A branch of `start`, or a rung when that is null.
    explicit TRungBranch(TLadderObject* start);
    virtual ~TRungBranch() = default;

    TLadderObject* const Start;
    /// From the layout, counted from the corner of the rung.
    QRect Place;
    int LineY = 0;

    const std::vector<std::unique_ptr<TLadderObject>>& Objects() const { return FObjects; }
    TLadderObject& FirstNode() const { return *FObjects.front(); }
    TLadderObject& LastNode() const { return *FObjects.back(); }
    std::size_t IndexOf(const TLadderObject& object) const;
    /// 0 for a rung.
    int BranchLevel() const;
    TRung& Rung();
    int InstructionCount() const;
    int BranchStartCount() const;
    QString Info() const;

    /// Puts `object`, with a new node ahead of it, before `node`.
    TLadderObject& InsertBefore(std::unique_ptr<TLadderObject> object, const TLadderObject& node);
    /// Puts an empty branch before `node`, and returns its start.
    TLadderObject& AddBranch(const TLadderObject& node);
    /// Takes `object` out, and drops the node ahead of it.
    std::unique_ptr<TLadderObject> Unlink(const TLadderObject& object);

private:
    std::vector<std::unique_ptr<TLadderObject>> FObjects;
};

class TRung final : public TRungBranch {
public:
    TRung() : TRungBranch(nullptr) {}

    QString Title;
    QString Comment;
    /// False from a change until the next layout.
    bool LaidOut = false;
};

/// Visits a list from its head, and each branch right after its start: the order of the program file.
void ForEachObject(const TRungBranch& list, const std::function<void(TLadderObject&)>& visit);
void ForEachInstruction(const TRungBranch& list, const std::function<void(TLadderInstruction&)>& visit);

} // namespace telvo::ladder
