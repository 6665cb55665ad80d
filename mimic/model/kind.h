#pragma once

namespace telvo::mimic {

/// The code in the `Tag` of the program's own components. Plain controls have none.
enum class Kind {
    None = 0,
    Screen = 1,
    Telvo,
    Script,
    DynAlert,
    DynLabel,
    DataPointLabel = 6,
    DataPointValue,
    DataPointShape,
    ElectricalContact = 9,
    ElectricalBreaker,
    ElectricalFuse,
    ElectricalMotor,
    ElectricalStateInd,
    RotatingBlower = 14,
    RotatingPump,
    RotatingCompressor,
    RotatingTurbine,
    ContainerTank = 18,
    ContainerVessel,
    ContainerPipe,
    ContainerBoiler,
    GaugeLevel,
    ContainerKettle,
    ValveActuator = 24,
    ValveValve,
    ValveButterFly,
    ValveMeter,
    AGauge = 28,
    LGauge,
    Strip,
    ProgressBar,
    AviPlay = 32,
    WavPlayer,
    DataPointAlert,
    DynComp = 35,
};

/// Whether components of this kind are handed live values.
constexpr bool IsDataComponent(Kind kind)
{
    return kind >= Kind::DataPointValue && kind <= Kind::DynComp;
}

} // namespace telvo::mimic
