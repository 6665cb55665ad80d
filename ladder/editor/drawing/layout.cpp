#include "ladder/editor/drawing/layout.h"

#include <QFontMetrics>

#include <algorithm>

namespace telvo::ladder {
namespace {

constexpr int NodeSize = 20;
constexpr int RailGap = 20;
constexpr int InstructionHeight = 130;
constexpr int EndHeight = 40;
constexpr int LabelHeight = 14;
constexpr int RungLabelPitch = LabelHeight + 2;

struct LabelRow {
    int top;
    int height;
};

/// By `Label`.
constexpr LabelRow LabelRows[] = {{80, 16}, {96, 16}, {112, 16}, {2, 14}, {16, 14}, {30, 14}, {44, 16}};

/// The height above the rung's line. The comment keeps to its row when there is no title.
int UpperHeight(const TRung& rung)
{
    const int rows = !rung.Comment.isEmpty() ? 2 : !rung.Title.isEmpty() ? 1 : 0;
    return InstructionLineY + rows * RungLabelPitch;
}

/// Places the objects of one list from left to right.
class TListLayout {
public:
    TListLayout(TRungBranch& list, int instructionWidth) : FList(list), FInstructionWidth(instructionWidth) {}

    void LayoutRungBranch(QPoint corner, int upperHeight)
    {
        FList.LineY = corner.y() + upperHeight;
        FRight = corner.x();
        FLineBottom = FList.LineY + NodeSize / 2;
        for (const auto& object : FList.Objects())
            FLineBottom = std::max(FLineBottom, PlaceAtRight(*object).bottom() + 1);
        const int bottom = PlaceUntil(nullptr);
        FList.Place = QRect(corner.x(), corner.y(), FRight - corner.x(), bottom - corner.y());
    }

private:
    QRect PlaceAtRight(const TLadderObject& object) const
    {
        if (IsInstruction(object.Type))
            return {FRight, FList.LineY - InstructionLineY, FInstructionWidth, InstructionHeight};
        if (object.Type == LOType::End)
            return {FRight, FList.LineY - EndHeight / 2, FInstructionWidth, EndHeight};
        return {FRight, FList.LineY - NodeSize / 2, NodeSize, NodeSize};
    }

    TLadderObject& PlaceNext()
    {
        TLadderObject& object = *FList.Objects()[FNext++];
        object.Place = PlaceAtRight(object);
        FRight += object.Place.width();
        return object;
    }

    /// Returns the bottom of what it placed.
    int PlaceUntil(const TLadderObject* end)
    {
        int bottom = FLineBottom;
        while (FNext < FList.Objects().size() && FList.Objects()[FNext].get() != end) {
            if (TLadderObject& object = PlaceNext(); object.Branch)
                bottom = std::max(bottom, PlaceBothPaths(object));
        }
        return bottom;
    }

    /// The lower path goes beneath all of the upper one, and the end to the right of the longer.
    int PlaceBothPaths(TLadderObject& start)
    {
        TRungBranch& branch = *start.Branch;
        const int left = FRight;
        const int top = PlaceUntil(start.Partner);
        TListLayout(branch, FInstructionWidth).LayoutRungBranch({left, top}, InstructionLineY);
        FRight = std::max(FRight, left + branch.Place.width());
        branch.Place.setWidth(FRight - left);
        for (TLadderObject* side : {&start, &PlaceNext()})
            side->Place.setBottom(branch.LineY + NodeSize / 2 - 1);
        return branch.Place.bottom() + 1;
    }

    TRungBranch& FList;
    int FInstructionWidth;
    std::size_t FNext = 0;
    int FRight = 0;
    int FLineBottom = 0;
};

std::optional<Label> LabelAt(const TLadderObject& object, QPoint point)
{
    if (!IsInstruction(object.Type))
        return std::nullopt;
    for (const Label label :
         {Label::A, Label::B, Label::D, Label::Title, Label::Comment, Label::Mnemonic, Label::Operand}) {
        const bool exists = label >= Label::Title || static_cast<int>(label) < SlotCount(object.Type);
        if (exists && LabelPlace(object, label).contains(point))
            return label;
    }
    return std::nullopt;
}

} // namespace

int InstructionWidthIn(const QFont& font, int characters)
{
    return QFontMetrics(font).horizontalAdvance('A') * characters;
}

QRect LabelPlace(const TLadderObject& instruction, Label label)
{
    const LabelRow row = LabelRows[static_cast<int>(label)];
    return {instruction.Place.left() + 2, instruction.Place.top() + row.top, instruction.Place.width() - 4, row.height};
}

QRect RungLabelPlace(Label label, int rungWidth)
{
    return {3, label == Label::Title ? 2 : 2 + LabelHeight, rungWidth - 6, LabelHeight};
}

void TProgramLayout::Update(int instructionWidth, int leastWidth)
{
    FTops.assign(1, Margin.y());
    FNeededWidth = 0;
    for (const auto& rung : FProgram.Rungs()) {
        if (!rung->LaidOut || instructionWidth != FInstructionWidth)
            TListLayout(*rung, instructionWidth).LayoutRungBranch({RailGap, 0}, UpperHeight(*rung));
        rung->LaidOut = true;
        FTops.push_back(FTops.back() + rung->Place.height());
        FNeededWidth = std::max(FNeededWidth, rung->Place.width() + 2 * RailGap);
    }
    FInstructionWidth = instructionWidth;
    FRungWidth = std::max(FNeededWidth, leastWidth);
}

QSize TProgramLayout::SheetSize() const
{
    return {Margin.x() + FRungWidth + RailGap, FTops.back() + Margin.y()};
}

QRect TProgramLayout::RungPlace(int index) const
{
    return {Margin.x(), FTops[index], FRungWidth, FTops[index + 1] - FTops[index]};
}

int TProgramLayout::RungAt(int y) const
{
    const auto firstBelow = std::upper_bound(FTops.begin() + 1, FTops.end() - 1, y);
    return firstBelow - FTops.begin() - 1;
}

Hit TProgramLayout::HitTest(QPoint point) const
{
    const int index = RungAt(point.y());
    if (!RungPlace(index).contains(point))
        return {};
    point -= RungPlace(index).topLeft();
    TRung& rung = *FProgram.Rungs()[index];
    Hit hit{&rung};
    // A branch comes after the list that holds it, so the innermost has the last word.
    ForEachObject(rung, [&](TLadderObject& object) {
        if (object.Place.contains(point))
            hit = {object.Owner, &object, LabelAt(object, point)};
        else if (object.Branch && object.Branch->Place.contains(point))
            hit = {object.Branch.get()};
    });
    if (!rung.Title.isEmpty() && RungLabelPlace(Label::Title, FRungWidth).contains(point))
        hit.label = Label::Title;
    if (!rung.Comment.isEmpty() && RungLabelPlace(Label::Comment, FRungWidth).contains(point))
        hit.label = Label::Comment;
    return hit;
}

} // namespace telvo::ladder
