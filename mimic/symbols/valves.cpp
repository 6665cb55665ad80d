#include "mimic/symbols/valves.h"

#include "mimic/symbols/drawing.h"
#include "platform/core/number_text.h"

namespace telvo::mimic {

namespace {
constexpr const char* ActuatorTypeNames[] = {"atElecMotor", "atSolenoid", "atHydraulic", "atAirMotor"};
constexpr const char* ActuatorLetters[] = {"M", "S", "H", "A"};
constexpr int PointsPerUnit = 16;
constexpr int MeterSide = 52;
} // namespace

const TClass& TValveActuator::StaticClass()
{
    using P = Published<TValveActuator>;
    static const TClass type =
        P::Class("TValveActuator", &TStateSymbol::StaticClass(),
                 {
                     P::Field("ActuatorType", &TValveActuator::FActuatorType).Names(ActuatorTypeNames),
                 });
    return type;
}

void TValveActuator::Paint(QPainter& painter)
{
    TFont letter;
    letter.CopyFrom(Font);
    letter.SetSize(PointsPerUnit * LineUnit());
    FillBackground(painter);
    painter.setBrush(ToQColor(StateColor()));
    painter.drawRect(0, 0, Width() - 2, Height() - 2);
    painter.setFont(letter.ToQFont());
    DrawCentredText(painter, Width(), (Height() - painter.fontMetrics().height()) / 2,
                    ActuatorLetters[int(FActuatorType)]);
}

const TClass& TValveValve::StaticClass()
{
    static const TClass type = Published<TValveValve>::Class("TValveValve", &TStateSymbol::StaticClass(), {});
    return type;
}

void TValveValve::Paint(QPainter& painter)
{
    FillBackground(painter);
    SetPenColor(painter, Color());
    painter.setBrush(ToQColor(StateColor()));
    for (const int side : {0, Width() - 1})
        painter.drawPolygon(QPolygon({{side, 0}, {Width() / 2, Height() / 2}, {side, Height() - 1}}));
}

const TClass& TValveButterFly::StaticClass()
{
    static const TClass type = Published<TValveButterFly>::Class("TValveButterFly", &TStateSymbol::StaticClass(), {});
    return type;
}

void TValveButterFly::Paint(QPainter& painter)
{
    const int u = LineUnit();
    FillBackground(painter);
    for (const int wall : {2, Width() - 2})
        painter.drawLine(wall, 0, wall, Height());
    DrawDisc(painter, {Width() / 2 - 2 * u, Height() / 2 - 2 * u, 4 * u, 4 * u}, Font.Color);
    SetPenColor(painter, StateColor());
    if (State())
        painter.drawLine(4 * u, Height() / 2, Width() - 4 * u, Height() / 2);
    else
        painter.drawLine(4 * u, 4 * u, Width() - 4 * u, Height() - 4 * u);
}

const TClass& TValveMeter::StaticClass()
{
    using P = Published<TValveMeter>;
    static const TClass type = P::Class("TValveMeter", &TStateSymbol::StaticClass(),
                                        {
                                            P::Field("Value", &TValveMeter::FValue),
                                            RangeMaximum<double, std::greater<>>("MaxValue", &TValveMeter::FRange),
                                            RangeMinimum<double>("MinValue", &TValveMeter::FRange),
                                            P::Field("FillColor", &TValveMeter::FFillColor).Default(clYellow),
                                        });
    return type;
}

TValveMeter::TValveMeter() : TValve(Kind::ValveMeter, StaticClass())
{
    SetSize(MeterSide, MeterSide);
}

void TValveMeter::UpdateRTData(const TLiveValueRec& record)
{
    if (std::exchange(FValue, record.values[0]) != record.values[0])
        Widget().update();
}

void TValveMeter::Loaded()
{
    FRange.CheckOrder();
    TValve::Loaded();
}

void TValveMeter::Paint(QPainter& painter)
{
    const int w = Width();
    const int h = Height();
    DrawValveMeter(painter, {w, h});
    DrawColumn(painter, Box(w / 2 - w / 16, h / 16, w / 2 + w / 16, h / 2 - h / 8),
               RoundHalfEven(FRange.Fraction(FValue) * (h / 4 + h / 16)), ToQColor(Color()), ToQColor(FFillColor));
}

} // namespace telvo::mimic
