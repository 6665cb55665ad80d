#include "mimic/symbols/symbol.h"

#include "mimic/model/published.h"
#include "mimic/points/force_dialog.h"
#include "mimic/symbols/drawing.h"
#include "mimic/symbols/electrical.h"
#include "mimic/symbols/levels.h"
#include "mimic/symbols/rotating.h"
#include "mimic/symbols/valves.h"

namespace telvo::mimic {

using namespace std::chrono_literals;

namespace {
constexpr int PlainSide = 26;
constexpr int SpokeUnits = 8;
constexpr QPoint SpokeDirections[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
constexpr int Phases = std::size(SpokeDirections);
} // namespace

const TClass& TSymbol::StaticClass()
{
    using P = Published<TSymbol>;
    static const TClass type = P::Class("TSymbol", &TControl::StaticClass(),
                                        {
                                            P::Part("UAF", &TSymbol::UAF),
                                            P::Field("BackGndMode", &TSymbol::FBackGndMode).Names(BackGndModeNames),
                                            P::Field("StayOnTop", &TSymbol::FStayOnTop).Default(false),
                                        });
    return type;
}

TSymbol::TSymbol(QSize size, Kind kind, const TClass& type) : TControl(size, kind)
{
    SetHint(type.Name());
    Font.Color = clBlue;
    Font.Changed();
}

void TSymbol::MouseDown(Qt::MouseButton button)
{
    ShowForceDialog(UAF, button);
}

QBrush TSymbol::Background() const
{
    return FBackGndMode == TBackGndMode::bmOpaque ? QBrush(ToQColor(Color())) : QBrush();
}

void TSymbol::FillBackground(QPainter& painter) const
{
    painter.fillRect(0, 0, Width(), Height(), Background());
}

const TClass& TStateSymbol::StaticClass()
{
    using P = Published<TStateSymbol>;
    static const TClass type = P::Class("TStateSymbol", &TSymbol::StaticClass(),
                                        {
                                            P::Field("State", &TStateSymbol::FState),
                                            P::Field("OnColor", &TStateSymbol::FOnColor).Default(clGreen),
                                            P::Field("OffColor", &TStateSymbol::FOffColor).Default(clRed),
                                        });
    return type;
}

TStateSymbol::TStateSymbol(Kind kind, const TClass& type) : TSymbol({PlainSide, PlainSide}, kind, type)
{
    SetColor(clSilver);
}

void TStateSymbol::UpdateRTData(const TLiveValueRec& record)
{
    if (std::exchange(FState, record.bits[0]) != record.bits[0])
        Widget().update();
}

int TStateSymbol::LineUnit() const
{
    return std::max(Width(), Height()) / (PlainSide + 1) + 1;
}

QRect TStateSymbol::Squared(const QRect& wanted)
{
    const int side = std::max(wanted.width(), wanted.height());
    return {wanted.topLeft(), QSize(side, side)};
}

void TStateSymbol::Animate()
{
    AddTimer(1s, [this] {
        if (IsDesigning() || !FState)
            return;
        FTimerCount = (FTimerCount + 1) % Phases;
        Widget().update();
    }).Start();
}

void TStateSymbol::DrawRotatingLine(QPainter& painter) const
{
    if (!FState)
        return;
    const QPoint centre(Width() / 2, Height() / 2);
    for (const auto& [color, phase] : {std::pair(FOnColor, FTimerCount), std::pair(clYellow, FTimerCount + 1)}) {
        painter.setPen(QPen(ToQColor(color), LineUnit()));
        painter.drawLine(centre, centre + SpokeDirections[phase % Phases] * (SpokeUnits * LineUnit()));
    }
}

void RegisterSymbols()
{
    RegisterClasses<TElectricalContact, TElectricalBreaker, TElectricalFuse, TElectricalMotor, TElectricalStateInd>();
    RegisterClasses<TRotatingBlower, TRotatingPump, TRotatingCompressor, TRotatingTurbine>();
    RegisterClasses<TContainerTank, TContainerVessel, TContainerPipe, TContainerBoiler, TGaugeLevel,
                    TContainerKettle>();
    RegisterClasses<TValveActuator, TValveValve, TValveButterFly, TValveMeter, TProgressBar2>();
}

} // namespace telvo::mimic
