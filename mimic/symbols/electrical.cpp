#include "mimic/symbols/electrical.h"

#include "kits/utility/telvo_utl.h"
#include "mimic/model/host.h"
#include "mimic/model/published.h"
#include "mimic/symbols/drawing.h"

namespace telvo::mimic {

using namespace std::chrono_literals;

namespace {
constexpr const char* ForceStyleNames[] = {"fsToggle", "fsMomentary"};
/// Of the texts inside a body.
constexpr int TextMargin = 4;
} // namespace

const TClass& TElectrical::StaticClass()
{
    using P = Published<TElectrical>;
    static const TClass type = P::Class("TElectrical", &TStateSymbol::StaticClass(),
                                        {
                                            P::Field("BackGndMode", &TElectrical::FBackGndMode)
                                                .Names(BackGndModeNames)
                                                .Default(TBackGndMode::bmTransparent),
                                            P::Field("Title", &TElectrical::FTitle),
                                            P::Field("Statustext", &TElectrical::FStatustext).Default(true),
                                            P::Field("StatusOn", &TElectrical::FStatusOn),
                                            P::Field("StatusOff", &TElectrical::FStatusOff),
                                        });
    return type;
}

TElectrical::TElectrical(Kind kind, const TClass& type) : TStateSymbol(kind, type)
{
    FBackGndMode = TBackGndMode::bmTransparent;
}

void TElectrical::MouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        TStateSymbol::MouseDown(button);
}

void TElectrical::DrawTexts(QPainter& painter, int titleTop, int statusMargin, TColor statusColor) const
{
    SetPenColor(painter, Font.Color);
    DrawCentredText(painter, Width(), titleTop, FTitle);
    if (!FStatustext)
        return;
    SetPenColor(painter, statusColor);
    DrawCentredText(painter, Width(), Height() - painter.fontMetrics().height() - statusMargin,
                    State() ? FStatusOn : FStatusOff);
}

void TElectricalSwitch::Paint(QPainter& painter)
{
    const int u = LineUnit();
    const QPoint left(Width() / 4, Height() / 2);
    const QPoint right(Width() - Width() / 4, Height() / 2);
    FillBackground(painter);
    painter.setPen(QPen(ToQColor(Font.Color), u));
    painter.drawLine({0, left.y()}, left);
    painter.drawLine(right, {Width(), right.y()});
    for (const QPoint end : {left, right})
        DrawDisc(painter, {end.x() - 2 * u, end.y() - 2 * u, 4 * u, 4 * u}, Font.Color);
    DrawTexts(painter, -2, -1, StateColor());
    SetPenColor(painter, Font.Color);
    DrawMovingPart(painter, left, right);
}

const TClass& TElectricalContact::StaticClass()
{
    using P = Published<TElectricalContact>;
    static const TClass type =
        P::Class("TElectricalContact", &TElectrical::StaticClass(),
                 {
                     P::Field("ForceStyle", &TElectricalContact::FForceStyle).Names(ForceStyleNames),
                 });
    return type;
}

void TElectricalContact::DrawMovingPart(QPainter& painter, QPoint left, QPoint right) const
{
    painter.drawLine(left, State() ? right : QPoint(right.x(), Height() / 4));
}

void TElectricalContact::MouseDown(Qt::MouseButton button)
{
    TElectrical::MouseDown(button);
    if (button != Qt::LeftButton || UAF.Address().source != UafSource::Bit || !UAF.IsConnected())
        return;
    if (FForceStyle == TForceStyle::fsToggle) {
        ForceBit(!State());
        return;
    }
    if (State())
        ForceBit(false);
    ForceBit(true);
    ForceBit(false);
}

void TElectricalContact::ForceBit(bool on)
{
    if (!UAF.Force(on ? 1 : 0))
        Host().Beep();
    Delay(1s, DelayMode::PumpMessages);
}

const TClass& TElectricalBreaker::StaticClass()
{
    static const TClass type =
        Published<TElectricalBreaker>::Class("TElectricalBreaker", &TElectrical::StaticClass(), {});
    return type;
}

void TElectricalBreaker::DrawMovingPart(QPainter& painter, QPoint left, QPoint right) const
{
    const int u = LineUnit();
    const int middle = State() ? left.y() : left.y() - 6 * u;
    const int ends = State() ? left.y() : left.y() - 8 * u;
    DrawArc(painter, Box(left.x(), middle - 4 * u, right.x(), middle + 4 * u), {right.x(), ends}, {left.x(), ends});
}

const TClass& TElectricalFuse::StaticClass()
{
    static const TClass type = Published<TElectricalFuse>::Class("TElectricalFuse", &TElectrical::StaticClass(), {});
    return type;
}

void TElectricalFuse::DrawMovingPart(QPainter& painter, QPoint left, QPoint right) const
{
    const QPoint lift(0, (State() ? 1 : 7) * LineUnit());
    painter.drawLine(left - lift, right - lift);
}

const TClass& TElectricalMotor::StaticClass()
{
    static const TClass type = Published<TElectricalMotor>::Class("TElectricalMotor", &TElectrical::StaticClass(), {});
    return type;
}

void TElectricalMotor::Paint(QPainter& painter)
{
    FillBackground(painter);
    DrawDisc(painter, Box(0, 0, Width(), Height()), StateColor());
    DrawRotatingLine(painter);
    DrawTexts(painter, TextMargin, TextMargin, Font.Color);
}

const TClass& TElectricalStateInd::StaticClass()
{
    static const TClass type =
        Published<TElectricalStateInd>::Class("TElectricalStateInd", &TElectrical::StaticClass(), {});
    return type;
}

void TElectricalStateInd::Paint(QPainter& painter)
{
    painter.fillRect(0, 0, Width(), Height(), ToQColor(StateColor()));
    DrawTexts(painter, TextMargin, TextMargin, Font.Color);
}

} // namespace telvo::mimic
