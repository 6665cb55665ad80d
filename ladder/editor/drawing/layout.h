#pragma once

#include "ladder/editor/model/program.h"

#include <QFont>
#include <QRect>

#include <optional>
#include <vector>

namespace telvo::ladder {

/// The texts of an instruction that can be edited. The first three are the `Slot`s.
enum class Label { A, B, D, Title, Comment, Mnemonic, Operand };

// Each of these counts from the corner of the rung.

/// An instruction is as wide as this many letters A of the view's font.
int InstructionWidthIn(const QFont& font, int characters);

/// The rung line's distance from the top of an instruction.
inline constexpr int InstructionLineY = 70;
QRect LabelPlace(const TLadderObject& instruction, Label label);
/// Of the rung's own title or comment.
QRect RungLabelPlace(Label label, int rungWidth);
/// The square in front of a rung on which a new rung is dropped.
inline constexpr QRect RungMarker(1, 1, 18, 18);

/// What lies under a point.
struct Hit {
    TRungBranch* list = nullptr; ///< Null on the background.
    TLadderObject* object = nullptr;
    std::optional<Label> label; ///< Of the object; without one, of the rung.
};

/// Places the rungs of a program one beneath the other, and the objects within each.
class TProgramLayout {
public:
    /// From the corner of the sheet to the first rung.
    static constexpr QPoint Margin{50, 30};

    explicit TProgramLayout(const TLadderProgram& program) : FProgram(program) {}

    /// Lays out the rungs that have changed, or all of them for a new instruction width. No rung is narrower than
    /// `leastWidth` or than any other.
    void Update(int instructionWidth, int leastWidth);

    const TLadderProgram& Program() const { return FProgram; }
    int RungWidth() const { return FRungWidth; }
    /// The width that the objects of the longest rung need.
    int NeededWidth() const { return FNeededWidth; }

    // These count from the corner of the sheet.

    QSize SheetSize() const;
    QRect RungPlace(int index) const;
    /// The rung at this height, or the nearest one.
    int RungAt(int y) const;
    QPoint OriginOf(TRungBranch& list) const { return RungPlace(FProgram.IndexOf(list.Rung())).topLeft(); }
    QRect PlaceOf(const TLadderObject& object) const { return object.Place.translated(OriginOf(*object.Owner)); }
    Hit HitTest(QPoint point) const;

private:
    const TLadderProgram& FProgram;
    std::vector<int> FTops; ///< Of each rung, and then the bottom of the last.
    int FInstructionWidth = 0;
    int FNeededWidth = 0;
    int FRungWidth = 0;
};

} // namespace telvo::ladder
