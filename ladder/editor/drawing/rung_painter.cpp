#include "ladder/editor/drawing/rung_painter.h"

#include "ladder/editor/model/instruction_face.h"

#include <QPainter>

namespace telvo::ladder {
namespace {

constexpr QColor WireColour(0, 0, 255);
constexpr QColor TitleColour(255, 255, 0);
constexpr QColor CommentColour(0, 255, 0);
constexpr QColor CurrentRungColour(0, 255, 255);
constexpr QColor TargetColour(0, 128, 0);

class TRungPainter {
public:
    TRungPainter(QPainter& painter, const TProgramLayout& layout, const PaintOptions& options)
        : FPainter(painter), FProgram(layout.Program()), FWidth(layout.RungWidth()), FOptions(options)
    {
    }

    /// The painter's origin is the rung's corner.
    void Paint(TRung& rung, int number)
    {
        const int height = rung.Place.height();
        const int margin = TProgramLayout::Margin.x();
        if (FOptions.showSelection && FProgram.CurrentList() && &FProgram.CurrentList()->Rung() == &rung)
            FPainter.fillRect(-margin, 0, margin, height, CurrentRungColour);
        Text({-margin, rung.LineY - 8, margin, 16}, {QString::number(number)}, FOptions.labelFont);

        FPainter.setPen(WireColour);
        FPainter.drawLine(2, 0, 2, height);
        FPainter.drawLine(FWidth - 3, 0, FWidth - 3, height);
        FPainter.drawLine(2, rung.LineY, FWidth - 3, rung.LineY);
        RungNote(Label::Title, rung.Title, TitleColour);
        RungNote(Label::Comment, rung.Comment, CommentColour);

        const bool takesDrops = &rung != FProgram.Rungs().back().get();
        ForEachObject(rung, [&](const TLadderObject& object) { PaintObject(object, takesDrops); });
        if (FOptions.markers == Markers::Rungs)
            Marker(RungMarker, FOptions.target.list == &rung);
    }

private:
    void PaintObject(const TLadderObject& object, bool takesDrops)
    {
        const auto frame = FOptions.showSelection ? FProgram.FrameOf(object) : std::nullopt;
        if (const TLadderInstruction* instruction = object.AsInstruction()) {
            PaintInstruction(*instruction, frame.has_value());
        } else if (object.Branch) {
            const int left = object.Place.center().x();
            const int right = object.Partner->Place.center().x();
            const QPoint wire[] = {{left, object.Owner->LineY},
                                   {left, object.Branch->LineY},
                                   {right, object.Branch->LineY},
                                   {right, object.Owner->LineY}};
            FPainter.setPen(WireColour);
            FPainter.drawPolyline(wire, std::size(wire));
        } else if (object.Type == LOType::End) {
            const QRect place = object.Place.adjusted(7, 13, -7, -13);
            FPainter.fillRect(place, Qt::white);
            Text(place, {"( END )"}, FOptions.labelFont, true);
        } else if (object.Type == LOType::Node && FOptions.markers == Markers::Nodes && takesDrops) {
            Marker(object.Place.adjusted(1, 1, -1, -1), FOptions.target.object == &object);
        }
        if (frame) {
            FPainter.setPen(QPen(frame == Frame::Faulty ? Qt::red : Qt::black, 2));
            FPainter.drawRect(object.Place.adjusted(1, 1, -2, -2));
        }
    }

    void PaintInstruction(const TLadderInstruction& instruction, bool bold)
    {
        const InstructionFace face = FaceOf(instruction);
        const auto place = [&](Label label) { return LabelPlace(instruction, label); };
        const QRect box = instruction.Place.adjusted(4, 30, -5, -3);
        if (face.rows.isEmpty())
            PaintSymbol(instruction);
        else
            FPainter.fillRect(box, Qt::white);

        // Rows that light up must not spill over the sides of the box.
        const auto inner = [&](Label label) { return place(label).adjusted(3, 0, -3, 0); };
        Note(place(Label::Title), instruction.Title, TitleColour);
        Note(place(Label::Comment), instruction.Comment, CommentColour);
        Text(inner(Label::Mnemonic), face.mnemonic, FOptions.labelFont, bold);
        Text(inner(Label::Operand), {face.operand}, FOptions.operandFont, bold);

        QRect row = inner(Label::A);
        if (!face.cells.empty()) {
            QRect cell(row.topLeft(), QSize(row.width() / std::ssize(face.cells), row.height()));
            for (const Lamp& lamp : face.cells) {
                Text(cell.adjusted(1, 0, -1, 0), lamp, FOptions.operandFont);
                cell.translate(cell.width(), 0);
            }
            row.translate(0, row.height());
        }
        for (const QString& text : face.rows) {
            Text(row, {text}, FOptions.operandFont);
            row.translate(0, row.height());
        }
        if (!face.rows.isEmpty()) {
            FPainter.setPen(WireColour);
            FPainter.drawRect(box);
        }
    }

    /// A contact or a coil, in a gap of the rung line.
    void PaintSymbol(const TLadderInstruction& instruction)
    {
        const LOType type = instruction.Type;
        const QString mark = type == LOType::OTL                          ? "L"
                             : type == LOType::OTU                        ? "U"
                             : type == LOType::OSR || type == LOType::RES ? instruction.Mnemonic()
                                                                          : QString();
        const int halfWidth = mark.size() > 1 ? 20 : instruction.IsOutput() ? 12 : 7;
        const QRect gap(instruction.Place.center().x() - halfWidth, instruction.Owner->LineY - 9, 2 * halfWidth, 19);
        FPainter.fillRect(gap, Qt::white);
        Text(gap, {mark}, FOptions.labelFont);

        FPainter.save();
        FPainter.setRenderHint(QPainter::Antialiasing);
        FPainter.setPen(QPen(WireColour, 2));
        const QRectF shape(gap);
        if (instruction.IsOutput()) {
            constexpr int Degree = 16;
            constexpr int ArcWidth = 14;
            FPainter.drawArc(QRectF(shape.left(), shape.top(), ArcWidth, shape.height()), 110 * Degree, 140 * Degree);
            FPainter.drawArc(QRectF(shape.right() - ArcWidth, shape.top(), ArcWidth, shape.height()), -70 * Degree,
                             140 * Degree);
        } else {
            FPainter.drawLine(shape.topLeft(), shape.bottomLeft());
            FPainter.drawLine(shape.topRight(), shape.bottomRight());
            if (type == LOType::XIO)
                FPainter.drawLine(shape.bottomLeft() + QPointF(3, -2), shape.topRight() + QPointF(-3, 2));
        }
        FPainter.restore();
    }

    void Text(const QRect& place, const Lamp& lamp, QFont font, bool bold = false)
    {
        if (lamp.lit)
            FPainter.fillRect(place, WireColour);
        font.setBold(bold);
        // A shortened operand would read as another one, so a text that is too wide is set smaller.
        const int width = QFontMetrics(font).horizontalAdvance(lamp.text);
        if (width > place.width())
            font.setPixelSize(std::max(1, font.pixelSize() * place.width() / width));
        FPainter.setFont(font);
        FPainter.setPen(lamp.lit ? Qt::white : Qt::black);
        FPainter.drawText(place, Qt::AlignCenter | Qt::TextDontClip, lamp.text);
    }

    void Note(const QRect& place, const QString& text, const QColor& colour)
    {
        if (text.isEmpty())
            return;
        FPainter.fillRect(place, colour);
        Text(place, {text}, FOptions.labelFont);
    }

    /// A rung may be far wider than the window, so its texts stand at the left.
    void RungNote(Label label, const QString& text, const QColor& colour)
    {
        if (text.isEmpty())
            return;
        QRect place = RungLabelPlace(label, FWidth);
        FPainter.fillRect(place, colour);
        const int needed = QFontMetrics(FOptions.labelFont).horizontalAdvance(text) + 2 * RungMarker.width();
        place.setWidth(std::min(needed, place.width()));
        Text(place, {text}, FOptions.labelFont);
    }

    void Marker(const QRect& place, bool isTarget)
    {
        FPainter.fillRect(place, isTarget ? TargetColour : TitleColour);
        FPainter.setPen(Qt::black);
        FPainter.drawRect(place.adjusted(0, 0, -1, -1));
    }

    QPainter& FPainter;
    const TLadderProgram& FProgram;
    int FWidth;
    const PaintOptions& FOptions;
};

} // namespace

void PaintRungs(QPainter& painter, const TProgramLayout& layout, int first, int last, const PaintOptions& options)
{
    TRungPainter rungPainter(painter, layout, options);
    for (int index = first; index <= last; ++index) {
        painter.save();
        painter.translate(layout.RungPlace(index).topLeft());
        rungPainter.Paint(*layout.Program().Rungs()[index], index + 1);
        painter.restore();
    }
}

} // namespace telvo::ladder
