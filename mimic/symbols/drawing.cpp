#include "mimic/symbols/drawing.h"

#include <QLinearGradient>

#include <cmath>

namespace telvo::mimic {

namespace {

/// Pictures are laid out on a square of this side.
constexpr double Grid = 100;
const QColor DarkSteel(0x4a, 0x55, 0x60);
const QColor Steel(0x8d, 0x9a, 0xa6);
const QColor Copper(0xb0, 0x65, 0x2e);

/// Shades a round body that stands between `left` and `right`.
QBrush Rounded(const QColor& metal, double left, double right)
{
    QLinearGradient shading(left, 0, right, 0);
    shading.setStops({{0, metal}, {0.3, metal.lighter(160)}, {1, metal.darker(130)}});
    return shading;
}

void DrawPicture(QPainter& painter, QSize size, const std::function<void()>& draw)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size.width() / Grid, size.height() / Grid);
    painter.setPen(QPen(DarkSteel, 0));
    draw();
    painter.restore();
}

} // namespace

QRect Box(int left, int top, int right, int bottom)
{
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

void SetPenColor(QPainter& painter, TColor color)
{
    QPen pen = painter.pen();
    pen.setColor(ToQColor(color));
    painter.setPen(pen);
}

void DrawCentredText(QPainter& painter, int width, int top, const QString& text)
{
    const QFontMetrics metrics = painter.fontMetrics();
    painter.drawText((width - metrics.horizontalAdvance(text)) / 2, top + metrics.ascent(), text);
}

void DrawDisc(QPainter& painter, const QRect& box, TColor color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToQColor(color));
    painter.drawEllipse(box);
    painter.restore();
}

void DrawArc(QPainter& painter, const QRect& box, QPoint from, QPoint to)
{
    constexpr int StepsPerDegree = 16;
    if (box.isEmpty())
        return;
    // Qt measures angles on the ellipse as if it were a circle.
    const auto angleOf = [&](QPoint point) {
        const QPointF ray = point - QRectF(box).center();
        return QLineF(0, 0, ray.x() / box.width(), ray.y() / box.height()).angle();
    };
    const double sweep = std::fmod(angleOf(to) - angleOf(from) + 360, 360);
    painter.drawArc(box.adjusted(0, 0, -1, -1), qRound(angleOf(from) * StepsPerDegree), qRound(sweep * StepsPerDegree));
}

void DrawColumn(QPainter& painter, const QRect& column, int level, const QBrush& empty, const QBrush& full)
{
    const int right = column.left() + column.width();
    const int bottom = column.top() + column.height();
    painter.fillRect(Box(column.left(), column.top(), right, bottom - level), empty);
    painter.fillRect(Box(column.left(), bottom - level, right, bottom), full);
}

void DrawBoiler(QPainter& painter, QSize size)
{
    DrawPicture(painter, size, [&] {
        painter.setBrush(Steel);
        painter.drawRects({QRectF(40, 0.5, 20, 8), QRectF(1, 22, 98, 4), QRectF(1, 66, 98, 4)});
        painter.setBrush(Rounded(Steel, 10, 90));
        painter.drawRoundedRect(QRectF(10, 5, 80, 84), 30, 8);
        painter.setBrush(DarkSteel);
        painter.drawRects({QRectF(32, 11, 30, 65), QRectF(6, 81, 88, 18.5)});
        painter.setBrush(QColor(0xf2, 0x8c, 0x28));
        painter.drawPolygon(QPolygon({{28, 97}, {32, 87}, {41, 92}, {50, 83}, {59, 92}, {68, 87}, {72, 97}}));
    });
}

void DrawKettle(QPainter& painter, QSize size)
{
    DrawPicture(painter, size, [&] {
        painter.setBrush(DarkSteel);
        painter.drawRects({QRectF(14, 80, 8, 19.5), QRectF(78, 80, 8, 19.5)});
        painter.setBrush(Rounded(Copper, 4, 96));
        painter.drawRect(QRectF(43, 0.5, 14, 20));
        painter.drawEllipse(QRectF(6, 16, 88, 44));
        painter.drawRoundedRect(QRectF(6, 36, 88, 57), 10, 6);
        painter.drawRect(QRectF(2, 35, 96, 4));
        painter.setBrush(DarkSteel);
        painter.drawRect(QRectF(40, 42, 18, 47));
    });
}

void DrawValveMeter(QPainter& painter, QSize size)
{
    DrawPicture(painter, size, [&] {
        painter.setBrush(Steel);
        painter.drawRects({QRectF(45, 40, 10, 36), QRectF(1, 54, 7, 44), QRectF(92, 54, 7, 44)});
        painter.setBrush(Rounded(Steel, 8, 92));
        painter.drawPolygon(QPolygon({{8, 58}, {92, 94}, {92, 58}, {8, 94}}));
        painter.drawRoundedRect(QRectF(28, 1, 44, 44), 8, 8);
        painter.setBrush(DarkSteel);
        painter.drawRect(QRectF(41, 4, 18, 37));
    });
}

} // namespace telvo::mimic
