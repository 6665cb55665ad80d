#pragma once

#include "ladder/editor/model/ladder_objects.h"
#include "platform/core/result.h"

#include <map>
#include <memory>
#include <span>
#include <vector>

namespace telvo::ladder {

inline constexpr int MaxRungs = 1024;
inline constexpr int MaxBranchLevel = 6;

enum class Frame { Selected, Faulty };

/// The editor's own clipboard, which holds one instruction.
struct InstructionClipboard {
    LOType type = LOType::None;
    QString title;
    QString comment;
    QString operands;
};

/// A ladder program with its selection, and the rules by which it is edited.
class TLadderProgram {
public:
    /// Holds only the rung with the program's end, which stays the last.
    TLadderProgram();

    bool Modified = false;

    const std::vector<std::unique_ptr<TRung>>& Rungs() const { return FRungs; }
    /// All but the last.
    std::span<const std::unique_ptr<TRung>> CodeRungs() const { return std::span(FRungs).first(FRungs.size() - 1); }
    int IndexOf(const TRung& rung) const;
    /// Adds an empty rung before the last, whatever the limit.
    TRung& AppendRung();

    /// The current object; null when there is none.
    TLadderObject* CurLO() const { return FCurLO; }
    TLadderInstruction* CurrentInstruction() const { return FCurLO ? FCurLO->AsInstruction() : nullptr; }
    /// The current rung or branch; null when there is none.
    TRungBranch* CurrentList() const { return FCurrentList; }
    std::optional<Frame> FrameOf(const TLadderObject& object) const;

    /// Makes `object` and its list current, and the only thing framed.
    void SelectObject(TLadderObject& object, Frame frame = Frame::Selected);
    /// Makes `list`, which may be null, current and no object.
    void SelectRung(TRungBranch* list);
    void AddFrame(const TLadderObject& object) { FFrames[&object] = Frame::Selected; }
    void DeselectAll() { SelectRung(FCurrentList); }

    /// Drops a new branch or instruction on a node. Like every drop, it counts as a change even when refused.
    Result<> InsertDroppedObject(LOType type, TLadderObject& node);
    Result<> InsertRung(TRung& before);
    /// No limit applies.
    Result<> Move(TLadderObject& object, TLadderObject& node);

    // These work on the current object, and return false when it is not one they can work on.

    /// Deletes the current instruction or branch, else the current rung.
    bool Delete();
    bool Copy(InstructionClipboard& clipboard) const;
    /// No limit applies.
    bool Paste(const InstructionClipboard& clipboard);
    /// Replaces the instruction by one of another type with the same texts, by way of the clipboard.
    bool Change(LOType type, InstructionClipboard& clipboard);

private:
    void Remove(TLadderObject& object);

    std::vector<std::unique_ptr<TRung>> FRungs;
    TLadderObject* FCurLO = nullptr;
    TRungBranch* FCurrentList = nullptr;
    std::map<const TLadderObject*, Frame> FFrames;
};

} // namespace telvo::ladder
