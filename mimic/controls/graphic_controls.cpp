#include "mimic/controls/graphic_controls.h"

#include "mimic/model/host.h"
#include "mimic/model/published.h"
#include "platform/core/number_text.h"

#include <QBitmap>
#include <QPainter>

namespace telvo::mimic {

namespace {
constexpr const char* LayoutNames[] = {"tlTop", "tlCenter", "tlBottom"};
constexpr const char* BevelShapeNames[] = {"bsBox",      "bsFrame",     "bsTopLine", "bsBottomLine",
                                           "bsLeftLine", "bsRightLine", "bsSpacer"};
constexpr const char* BevelStyleNames[] = {"bsLowered", "bsRaised"};
constexpr const char* OrientationNames[] = {"pbHorizontal", "pbVertical"};
} // namespace

Qt::Alignment ToQAlignment(TAlignment alignment)
{
    constexpr Qt::AlignmentFlag flags[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    return flags[int(alignment)];
}

void PaintEdge(QPainter& painter, const QRect& area, bool raised)
{
    const QColor upper = ToQColor(raised ? clWhite : clGray);
    const QColor lower = ToQColor(raised ? clGray : clWhite);
    painter.fillRect(area.left(), area.bottom(), area.width(), 1, lower);
    painter.fillRect(area.right(), area.top(), 1, area.height(), lower);
    painter.fillRect(area.left(), area.top(), area.width() - 1, 1, upper);
    painter.fillRect(area.left(), area.top(), 1, area.height() - 1, upper);
}

const TClass& TLabel::StaticClass()
{
    using P = Published<TLabel>;
    static const TClass type =
        P::Class("TLabel", &TControl::StaticClass(),
                 {
                     P::Field("Alignment", &TLabel::FAlignment).Names(AlignmentNames),
                     P::Field("AutoSize", &TLabel::FAutoSize).Default(true),
                     P::Field("Caption", &TLabel::FCaption),
                     P::Field("Layout", &TLabel::FLayout).Names(LayoutNames).Default(TLayout::tlTop),
                     P::Field("Transparent", &TLabel::FTransparent).Default(false),
                     P::Field("WordWrap", &TLabel::FWordWrap).Default(false),
                 });
    return type;
}

void TLabel::SetCaption(const QString& caption)
{
    FCaption = caption;
    Changed();
}

void TLabel::Changed()
{
    // `Loaded` comes here too, once the file has been read.
    if (!IsLoading())
        Widget().setAccessibleName(GetLabelText());
    TControl::Changed();
}

int TLabel::TextFlags() const
{
    constexpr Qt::AlignmentFlag layouts[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return int(ToQAlignment(FAlignment) | layouts[int(FLayout)]) | Qt::TextExpandTabs |
           (FWordWrap ? Qt::TextWordWrap : 0);
}

void TLabel::Paint(QPainter& painter)
{
    if (!FTransparent)
        painter.fillRect(Widget().rect(), ToQColor(Color()));
    painter.drawText(Widget().rect(), TextFlags(), GetLabelText());
}

QRect TLabel::FitSize(const QRect& wanted) const
{
    if (!FAutoSize)
        return wanted;
    const QString text = GetLabelText();
    const QFontMetrics metrics(Font.ToQFont());
    QRect fitted = wanted;
    fitted.setSize(metrics.boundingRect({0, 0, wanted.width(), 0}, TextFlags(), text.isEmpty() ? " " : text).size());
    if (FWordWrap)
        fitted.setWidth(std::max(fitted.width(), wanted.width()));
    if (FAlignment == TAlignment::taRightJustify)
        fitted.moveRight(wanted.right());
    return fitted;
}

const TClass& TShape::StaticClass()
{
    using P = Published<TShape>;
    static const TClass type =
        P::Class("TShape", &TControl::StaticClass(),
                 {
                     P::Part("Brush", &TShape::Brush),
                     P::Part("Pen", &TShape::Pen),
                     P::Field("Shape", &TShape::Shape).Names(ShapeTypeNames).Default(TShapeType::stRectangle),
                 });
    return type;
}

TShape::TShape() : TControl({65, 65})
{
    Brush.OnChange = Pen.OnChange = [this] { Changed(); };
}

void TShape::Paint(QPainter& painter)
{
    using enum TShapeType;
    const QPen pen = Pen.ToQPen();
    const double inset = pen.style() == Qt::NoPen ? 0 : pen.widthF() / 2;
    QRectF area = QRectF(Widget().rect()).adjusted(inset, inset, -inset, -inset);
    const double side = std::min(area.width(), area.height());
    if (Shape == stSquare || Shape == stRoundSquare || Shape == stCircle) {
        area.translate(int(area.width() - side) / 2, int(area.height() - side) / 2);
        area.setSize({side, side});
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Brush.ToQBrush());
    if (Shape == stEllipse || Shape == stCircle)
        painter.drawEllipse(area);
    else if (Shape == stRoundRect || Shape == stRoundSquare)
        painter.drawRoundedRect(area, side / 8, side / 8);
    else
        painter.drawRect(area);
}

const TClass& TBevel::StaticClass()
{
    using P = Published<TBevel>;
    static const TClass type =
        P::Class("TBevel", &TControl::StaticClass(),
                 {
                     P::Field("Shape", &TBevel::FShape).Names(BevelShapeNames).Default(TBevelShape::bsBox),
                     P::Field("Style", &TBevel::FStyle).Names(BevelStyleNames).Default(TBevelStyle::bsLowered),
                 });
    return type;
}

void TBevel::Paint(QPainter& painter)
{
    const QRect area = Widget().rect();
    const bool raised = FStyle == TBevelStyle::bsRaised;
    switch (FShape) {
    case TBevelShape::bsFrame:
        PaintEdge(painter, area.adjusted(1, 1, -1, -1), !raised);
        [[fallthrough]];
    case TBevelShape::bsBox:
        return PaintEdge(painter, area, raised);
    case TBevelShape::bsTopLine:
        return PaintEdge(painter, {0, 0, Width(), 2}, raised);
    case TBevelShape::bsBottomLine:
        return PaintEdge(painter, {0, Height() - 2, Width(), 2}, raised);
    case TBevelShape::bsLeftLine:
        return PaintEdge(painter, {0, 0, 2, Height()}, raised);
    case TBevelShape::bsRightLine:
        return PaintEdge(painter, {Width() - 2, 0, 2, Height()}, raised);
    case TBevelShape::bsSpacer:
        return;
    }
}

const TClass& TImage::StaticClass()
{
    using P = Published<TImage>;
    static const TClass type = P::Class("TImage", &TControl::StaticClass(),
                                        {
                                            P::Field("AutoSize", &TImage::FAutoSize).Default(false),
                                            P::Field("Center", &TImage::FCenter).Default(false),
                                            P::Part("Picture", &TImage::Picture),
                                            P::Field("Stretch", &TImage::FStretch).Default(false),
                                            P::Field("Transparent", &TImage::FTransparent).Default(false),
                                        });
    return type;
}

TImage::TImage() : TControl({105, 105})
{
    Picture.OnChange = [this] { Changed(); };
}

void TImage::Paint(QPainter& painter)
{
    if (IsDesigning()) {
        painter.setPen(Qt::DashLine);
        painter.drawRect(Widget().rect().adjusted(0, 0, -1, -1));
    }
    const QImage& image = Picture.Image();
    if (image.isNull())
        return;
    QRect target = FStretch ? Widget().rect() : image.rect();
    if (FCenter)
        target.moveCenter(Widget().rect().center());
    QPixmap pixmap = QPixmap::fromImage(image);
    // The colour of the lower left corner is the one that shows through.
    if (FTransparent)
        pixmap.setMask(pixmap.createMaskFromColor(image.pixelColor(0, image.height() - 1)));
    painter.drawPixmap(target, pixmap);
}

QRect TImage::FitSize(const QRect& wanted) const
{
    return FAutoSize && !Picture.Image().isNull() ? QRect(wanted.topLeft(), Picture.Image().size()) : wanted;
}

const TClass& TProgressBar::StaticClass()
{
    using P = Published<TProgressBar>;
    static const TClass type = P::Class(
        "TProgressBar", &TControl::StaticClass(),
        {
            P::Access("Min", &TProgressBar::FMin, [](TProgressBar& self, int min) { self.SetRange(min, self.FMax); }),
            P::Access("Max", &TProgressBar::FMax, [](TProgressBar& self, int max) { self.SetRange(self.FMin, max); }),
            P::Field("Orientation", &TProgressBar::FOrientation)
                .Names(OrientationNames)
                .Default(TOrientation::pbHorizontal),
            P::Access("Position", &TProgressBar::FPosition, &TProgressBar::SetPosition).Default(0),
            P::Field("Smooth", &TProgressBar::FSmooth).Default(false),
            P::Field("Step", &TProgressBar::FStep).Default(10),
        });
    return type;
}

void TProgressBar::SetRange(int min, int max)
{
    if (min > max && !IsLoading()) {
        Host().Beep();
        return;
    }
    FMin = min;
    FMax = max;
    SetPosition(FPosition);
}

void TProgressBar::SetPosition(int position)
{
    FPosition = IsLoading() ? position : std::clamp(position, FMin, FMax);
    Changed();
}

void TProgressBar::Loaded()
{
    SetRange(FMin, std::max(FMin, FMax));
    TControl::Loaded();
}

void TProgressBar::Paint(QPainter& painter)
{
    constexpr int Border = 2;
    constexpr int BlockGap = 2;
    painter.fillRect(Widget().rect(), ToQColor(Color()));
    PaintEdge(painter, Widget().rect(), false);

    QSize track = Bounds().size().shrunkBy({Border, Border, Border, Border}).expandedTo({0, 0});
    painter.translate(Border, Border);
    if (FOrientation == TOrientation::pbVertical) {
        painter.translate(0, track.height());
        painter.rotate(-90);
        track.transpose();
    }
    const double share = FMax > FMin ? (double(FPosition) - FMin) / (double(FMax) - FMin) : 0;
    const int filled = RoundHalfEven(std::clamp(share, 0.0, 1.0) * track.width());
    const int block = FSmooth ? filled : std::max(1, track.height() * 2 / 3);
    for (int start = 0; start < filled; start += block + BlockGap)
        painter.fillRect(start, 0, std::min(block, filled - start), track.height(), ToQColor(clNavy));
}

} // namespace telvo::mimic
