#pragma once

#include "mimic/model/color.h"

#include <QPainter>

// What symbols are drawn with. A box leaves out its right and bottom edge.

namespace telvo::mimic {

/// Empty when the edges are in the wrong order, as they are in a symbol that is too small.
QRect Box(int left, int top, int right, int bottom);

/// Keeps the pen's width.
void SetPenColor(QPainter& painter, TColor color);
/// Centred in `width`, with its top at `top`.
void DrawCentredText(QPainter& painter, int width, int top, const QString& text);
/// Filled and outlined in one colour.
void DrawDisc(QPainter& painter, const QRect& box, TColor color);
/// The part of the ellipse in `box` that runs counterclockwise between the rays to `from` and `to`.
void DrawArc(QPainter& painter, const QRect& box, QPoint from, QPoint to);
/// Fills `column` with `empty`, and its lowest `level` rows with `full`.
void DrawColumn(QPainter& painter, const QRect& column, int level, const QBrush& empty, const QBrush& full);

/// Each is stretched over `size`, and has a plain place for its level column.
void DrawBoiler(QPainter& painter, QSize size);
void DrawKettle(QPainter& painter, QSize size);
void DrawValveMeter(QPainter& painter, QSize size);

} // namespace telvo::mimic
