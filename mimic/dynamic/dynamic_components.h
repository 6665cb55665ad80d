#pragma once

#include "mimic/controls/graphic_controls.h"
#include "mimic/dynamic/dyn_property.h"
#include "mimic/live/data_component.h"

// The components that tie others together through their published properties.

namespace telvo::mimic {

enum class TTriggerType { ttOneShot, ttInterval };

/// Decides, once a second, whether an alert writes its output.
struct AlertTrigger {
    double ThresholdValue = 0;
    TThresholdType ThresholdType = TThresholdType::ttLT;
    int Delay = 1;
    TTriggerType TriggerType = TTriggerType::ttOneShot;
    /// Keeps what it has counted while the condition does not hold.
    int Countdown = 0;
    bool Latched = false;

    /// Throws an `Exception`, having written nothing, when a floating-point output's text is no number.
    void Tick(double input, const TDynLink& output);
};

/// Writes the live value of a data point into a property of another component.
class TDynComp : public TComponent, public TDataComponent {
    TELVO_PUBLISHED

public:
    TDynComp() : TDynComp(Kind::DynComp, TDynPropertyType::dpFloat) {}

    TDynLink Link;
    TUAF UAF{*this};

    std::vector<TUAF*> DataPoints() override { return {&UAF}; }
    void UpdateRTData(const TLiveValueRec& record) override;

protected:
    TDynComp(Kind kind, TDynPropertyType type);
};

/// Writes a fixed value into a property of another component when a data point crosses a threshold.
class TDataPointAlert : public TDynComp {
    TELVO_PUBLISHED

public:
    TDataPointAlert();

    AlertTrigger Trigger;

    void UpdateRTData(const TLiveValueRec& record) override { FValue = record.values[0]; }

private:
    void SetDelay(int ticks);
    void Tick();

    double FValue = 0;
};

/// Shows a property of another component.
class TDynLabel : public TLabel {
    TELVO_PUBLISHED

public:
    TDynLabel();

    TDynLink Link{TDynPropertyType::dpFloat};

private:
    void Tick();

    QString FTitle;
};

/// Writes a fixed value into a property of one component when a property of another crosses a threshold.
class TDynAlert : public TComponent {
    TELVO_PUBLISHED

public:
    TDynAlert();

    TDynLink Input{TDynPropertyType::dpFloat};
    TDynLink Output{TDynPropertyType::dpInteger};
    AlertTrigger Trigger;

private:
    void SetDelay(int ticks);
    void Tick();
};

/// Makes the four known by their names.
void RegisterDynamicComponents();

} // namespace telvo::mimic
