#pragma once

#include "mimic/model/property_limits.h"
#include "mimic/symbols/symbol.h"

namespace telvo::mimic {

/// A square symbol of a valve.
class TValve : public TStateSymbol {
protected:
    using TStateSymbol::TStateSymbol;

    QRect FitSize(const QRect& wanted) const override { return Squared(wanted); }
};

enum class TActuatorType { atElecMotor, atSolenoid, atHydraulic, atAirMotor };

/// A box with a letter for what drives the valve.
class TValveActuator : public TValve {
    TELVO_PUBLISHED

public:
    TValveActuator() : TValve(Kind::ValveActuator, StaticClass()) {}

protected:
    void Paint(QPainter& painter) override;

private:
    TActuatorType FActuatorType = TActuatorType::atElecMotor;
};

class TValveValve : public TValve {
    TELVO_PUBLISHED

public:
    TValveValve() : TValve(Kind::ValveValve, StaticClass()) {}

protected:
    void Paint(QPainter& painter) override;
};

class TValveButterFly : public TValve {
    TELVO_PUBLISHED

public:
    TValveButterFly() : TValve(Kind::ValveButterFly, StaticClass()) {}

protected:
    void Paint(QPainter& painter) override;
};

/// Shows a value, not a state.
class TValveMeter : public TValve {
    TELVO_PUBLISHED

public:
    TValveMeter();

    void UpdateRTData(const TLiveValueRec& record) override;
    void Loaded() override;

protected:
    void Paint(QPainter& painter) override;

private:
    ValueRange FRange;
    double FValue = 0;
    TColor FFillColor = clYellow;
};

} // namespace telvo::mimic
