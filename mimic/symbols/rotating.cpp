#include "mimic/symbols/rotating.h"

#include "mimic/model/published.h"
#include "mimic/symbols/drawing.h"

namespace telvo::mimic {

void TRotating::Paint(QPainter& painter)
{
    FillBackground(painter);
    painter.setPen(QPen(ToQColor(StateColor()), LineUnit()));
    painter.setBrush(ToQColor(StateColor()));
    DrawBody(painter);
    DrawRotatingLine(painter);
}

void TRotating::DrawCasing(QPainter& painter, const QRect& box) const
{
    DrawDisc(painter, box, StateColor());
    painter.fillRect(Box(Width() / 2, 0, Width() - 1, 8 * LineUnit()), painter.brush());
}

void TRotating::DrawCone(QPainter& painter, int wideEnd, int narrowEnd) const
{
    const int taper = 12 * LineUnit();
    SetPenColor(painter, Color());
    painter.drawPolygon(
        QPolygon({{narrowEnd, taper}, {narrowEnd, Height() - taper}, {wideEnd, Height() - 1}, {wideEnd, 0}}));
}

const TClass& TRotatingBlower::StaticClass()
{
    static const TClass type = Published<TRotatingBlower>::Class("TRotatingBlower", &TStateSymbol::StaticClass(), {});
    return type;
}

void TRotatingBlower::DrawBody(QPainter& painter) const
{
    DrawCasing(painter, Box(0, 0, Width(), Height()));
}

const TClass& TRotatingPump::StaticClass()
{
    static const TClass type = Published<TRotatingPump>::Class("TRotatingPump", &TStateSymbol::StaticClass(), {});
    return type;
}

void TRotatingPump::DrawBody(QPainter& painter) const
{
    DrawCasing(painter, Box(2, 2, Width() - 3, Height() - 3));
    painter.drawPolygon(QPolygon({{2, Height() - 3}, {Width() / 2, Height() / 2}, {Width() - 3, Height() - 3}}));
}

const TClass& TRotatingCompressor::StaticClass()
{
    static const TClass type =
        Published<TRotatingCompressor>::Class("TRotatingCompressor", &TStateSymbol::StaticClass(), {});
    return type;
}

void TRotatingCompressor::DrawBody(QPainter& painter) const
{
    DrawCone(painter, 0, Width() - 1);
}

const TClass& TRotatingTurbine::StaticClass()
{
    static const TClass type = Published<TRotatingTurbine>::Class("TRotatingTurbine", &TStateSymbol::StaticClass(), {});
    return type;
}

void TRotatingTurbine::DrawBody(QPainter& painter) const
{
    DrawCone(painter, Width() - 1, 0);
}

} // namespace telvo::mimic
