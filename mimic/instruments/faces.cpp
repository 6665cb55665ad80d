#include "mimic/instruments/faces.h"

#include "platform/core/number_text.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace telvo::mimic {

namespace {

constexpr int MinorTicksPerDivision = 4;
constexpr int SmallestScaleFont = 7;
/// The ends of a linear scale, as shares of the gauge's length.
constexpr double ScaleStart = 0.1;
constexpr double ScaleStop = 0.9;

/// Calls `draw` with each tick's share of the scale, and whether it is a numbered one.
void ForEachTick(int divisions, const std::function<void(double, bool)>& draw)
{
    const int ticks = divisions * MinorTicksPerDivision;
    for (int tick = 0; tick <= ticks; ++tick)
        draw(double(tick) / ticks, tick % MinorTicksPerDivision == 0);
}

/// Shrinks the font where it is higher than `pixels`.
void LimitFont(QPainter& painter, double pixels)
{
    QFont font = painter.font();
    font.setPixelSize(std::min(QFontInfo(font).pixelSize(), std::max(int(pixels), SmallestScaleFont)));
    painter.setFont(font);
}

std::vector<Caption> CaptionsOf(const GaugeSettings& gauge, double value)
{
    std::vector<Caption> captions{gauge.title};
    if (gauge.digits)
        captions.push_back({FormatFixed(value, 2), gauge.digits->x, gauge.digits->y});
    return captions;
}

/// Points up, on a dial of radius 1.
QPolygonF NeedleShape(TNeedleStyle style)
{
    switch (style) {
    case TNeedleStyle::nsPointer:
        return QList<QPointF>{{0, -0.85}, {0.025, -0.75}, {0.025, 0.2}, {-0.025, 0.2}, {-0.025, -0.75}};
    case TNeedleStyle::nsTriangle:
        return QList<QPointF>{{0, -0.85}, {0.08, 0}, {-0.08, 0}};
    case TNeedleStyle::nsArrow:
        break;
    }
    return QList<QPointF>{{0, -0.85},  {0.09, -0.62},   {0.025, -0.62}, {0.025, 0},
                          {-0.025, 0}, {-0.025, -0.62}, {-0.09, -0.62}};
}

/// Around `band`, which lies along x with the minimum at its left.
QPainterPath BandShape(TBandStyle style, const QRectF& band)
{
    const double radius = band.height() / 2;
    QPainterPath shape;
    if (style == TBandStyle::bsEllipse)
        shape.addEllipse(band);
    else if (style == TBandStyle::bsRect)
        shape.addRect(band);
    else if (style == TBandStyle::bsTank)
        shape.addRoundedRect(band.adjusted(-radius, 0, radius, 0), radius, radius);
    else {
        QPainterPath bulb;
        bulb.addEllipse(QPointF(band.left() - radius, band.center().y()), radius * 1.2, radius * 1.2);
        shape.addRoundedRect(band.adjusted(-radius, radius / 2, radius / 2, -radius / 2), radius / 2, radius / 2);
        shape = shape.united(bulb);
    }
    return shape;
}

/// Fills `box`, and points down at the ticks.
QPainterPath PointerShape(TPointerStyle style, const QRectF& box)
{
    const QPointF middle = box.center();
    QPainterPath shape;
    if (style == TPointerStyle::psRectangle)
        shape.addRect(box);
    else if (style == TPointerStyle::psEllipse)
        shape.addEllipse(box);
    else if (style == TPointerStyle::psTriangle)
        shape.addPolygon(QList<QPointF>{box.topLeft(), box.topRight(), {middle.x(), box.bottom()}});
    else
        shape.addPolygon(QList<QPointF>{box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()});
    return shape;
}

/// From a gauge that lies along x, with its minimum at the left, to the one that is shown.
QTransform Placement(const QRectF& area, const LinearLook& look)
{
    const bool vertical = look.orientation == TDisplayOrientation::doVertical;
    QTransform placement;
    if (look.direction == TScaleDirection::sdBackward)
        placement = QTransform(-1, 0, 0, 1, vertical ? area.height() : area.width(), 0);
    if (vertical)
        placement *= QTransform(0, 1, 1, 0, 0, 0);
    return placement * QTransform::fromTranslate(area.left(), area.top());
}

} // namespace

void DrawLabel(QPainter& painter, const QRectF& area, QPointF middle, const QString& text)
{
    QRectF box(QPointF(), painter.fontMetrics().size(Qt::TextSingleLine, text));
    box.moveCenter(middle);
    box.moveLeft(std::max(area.left(), std::min(box.left(), area.right() - box.width())));
    box.moveTop(std::max(area.top(), std::min(box.top(), area.bottom() - box.height())));
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
}

void DrawCaption(QPainter& painter, const QRectF& area, const Caption& caption)
{
    DrawLabel(painter, area, area.topLeft() + QPointF(caption.x * area.width(), caption.y * area.height()),
              caption.text);
}

QString ScaleLabel(const ValueRange& range, double fraction)
{
    return FormatPicture(u"0.##", std::lerp(range.min, range.max, fraction));
}

void DrawDial(QPainter& painter, const QRectF& area, const GaugeSettings& gauge, const DialLook& look, double value)
{
    constexpr double Rim = 0.92;
    constexpr int StepsPerDegree = 16;
    const QPointF centre = area.center();
    const double radius = std::min(area.width(), area.height()) / 2;
    const double sweep = look.stopAngle - look.startAngle + (look.stopAngle > look.startAngle ? 0 : 360);
    const auto turnedTo = [&](double fraction) {
        return QTransform::fromTranslate(centre.x(), centre.y())
            .rotate(look.startAngle + fraction * sweep)
            .scale(radius, radius);
    };
    const QPen ink = painter.pen();
    painter.fillRect(area, ToQColor(gauge.backColor));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ToQColor(look.annularColor), radius * 0.08, Qt::SolidLine, Qt::FlatCap));
    const QPointF corner(Rim * radius, Rim * radius);
    painter.drawArc(QRectF(centre - corner, centre + corner), qRound((90 - look.startAngle) * StepsPerDegree),
                    qRound(-sweep * StepsPerDegree));

    painter.setPen(ink);
    LimitFont(painter, radius / 5);
    for (const Caption& caption : CaptionsOf(gauge, value))
        DrawLabel(painter, area, centre + QPointF(caption.x, -caption.y) * radius, caption.text);
    ForEachTick(gauge.divisions, [&](double fraction, bool numbered) {
        const QTransform turned = turnedTo(fraction);
        painter.drawLine(turned.map(QLineF(0, -0.88, 0, numbered ? -0.76 : -0.82)));
        if (numbered && (fraction < 1 || sweep < 360))
            DrawLabel(painter, area, turned.map(QPointF(0, -0.6)), ScaleLabel(gauge.range, fraction));
    });

    painter.setPen(Qt::NoPen);
    painter.setBrush(ToQColor(look.needleColor));
    painter.drawPolygon(turnedTo(gauge.range.Fraction(value)).map(NeedleShape(look.needleStyle)));
    painter.setBrush(ToQColor(look.hubColor));
    painter.drawEllipse(centre, radius * 0.1, radius * 0.1);
}

void DrawLinearGauge(QPainter& painter, const QRectF& area, const GaugeSettings& gauge, const LinearLook& look,
                     double value)
{
    const bool vertical = look.orientation == TDisplayOrientation::doVertical;
    const double length = vertical ? area.height() : area.width();
    const double breadth = vertical ? area.width() : area.height();
    // Lying, it leaves room for the captions above the band; standing, for the numbers beside it.
    const QRectF band(length * ScaleStart, breadth * (vertical ? 0.12 : 0.34), length * (ScaleStop - ScaleStart),
                      breadth * 0.22);
    const auto along = [&](double fraction) { return band.left() + fraction * band.width(); };
    const QTransform placement = Placement(area, look);
    painter.fillRect(area, ToQColor(gauge.backColor));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::white);
    painter.drawPath(placement.map(BandShape(look.bandStyle, band)));

    LimitFont(painter, breadth / (vertical ? 5 : 4));
    for (const Caption& caption : CaptionsOf(gauge, value))
        DrawCaption(painter, area, caption);
    ForEachTick(gauge.divisions, [&](double fraction, bool numbered) {
        const double x = along(fraction);
        painter.drawLine(
            placement.map(QLineF(x, band.bottom(), x, band.bottom() + breadth * (numbered ? 0.14 : 0.07))));
        if (numbered)
            DrawLabel(painter, area, placement.map(QPointF(x, breadth * (vertical ? 0.74 : 0.86))),
                      ScaleLabel(gauge.range, fraction));
    });

    const double width = std::max(look.pointerWidth * length, 1.0);
    const QRectF pointer(along(gauge.range.Fraction(value)) - width / 2, band.top() - breadth * 0.04, width,
                         band.height() + breadth * 0.08);
    painter.fillPath(placement.map(PointerShape(look.pointerStyle, pointer)), ToQColor(look.pointerColor));
}

} // namespace telvo::mimic
