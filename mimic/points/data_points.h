#pragma once

#include "mimic/controls/graphic_controls.h"
#include "mimic/live/data_component.h"

// The components that show a single data point as text or as a shape.

namespace telvo::mimic {

class TDataPoint : public TLabel, public TDataComponent {
    TELVO_PUBLISHED

public:
    TUAF UAF{*this};

    std::vector<TUAF*> DataPoints() override { return {&UAF}; }

protected:
    TDataPoint(Kind kind, const QString& hint);

    void MouseDown(Qt::MouseButton button) override;
};

/// Shows the description of its point.
class TDataPointLabel : public TDataPoint {
    TELVO_PUBLISHED

public:
    TDataPointLabel();

    QString GetLabelText() const override;
    /// The description may be known only now, and need more room.
    void ResetForRun() override { Changed(); }

private:
    void Refresh();

    Timer& FRefreshTimer;
};

/// Shows the live value of its point.
class TDataPointValue : public TDataPoint {
    TELVO_PUBLISHED

public:
    TDataPointValue() : TDataPoint(Kind::DataPointValue, "TDataPointValue") {}

    QString GetLabelText() const override;
    QString AccessibleValue() const override { return GetLabelText(); }
    /// Its component name: what it paints is its value, which changes.
    QString AccessibleName() const override { return Name(); }
    void UpdateRTData(const TLiveValueRec& record) override;
    /// Forces the point. What is shown changes only when the unit reports the new value.
    void SetValue(double value);

private:
    double FValue = 0;
};

/// Changes its look when its point crosses a threshold, and switches an output when clicked.
class TDataPointShape : public TShape, public TDataComponent {
    TELVO_PUBLISHED

public:
    TDataPointShape();

    TUAF UAF{*this};

    bool State() const { return FState; }
    void SetState(bool state);

    std::vector<TUAF*> DataPoints() override { return {&UAF}; }
    void UpdateRTData(const TLiveValueRec& record) override;

protected:
    void MouseDown(Qt::MouseButton button) override;
    void MouseUp(Qt::MouseButton button) override;

private:
    /// Whether the output was written.
    bool Toggle();
    void SetClickDelay(int milliseconds);

    TColor FOnColor = clGreen;
    TColor FOffColor = clRed;
    TShapeType FOnShape = TShapeType::stRectangle;
    TShapeType FOffShape = TShapeType::stRectangle;
    double FThresholdValue = 0;
    TThresholdType FThresholdType = TThresholdType::ttLT;
    bool FState = false;
    bool FMomentary = false;
    bool FClickInProgress = false;
    bool FToggleOnRelease = false;
    /// Presses are ignored while it runs.
    Timer& FClickDelay;
};

/// Makes the unit component, the data point components and the timed page control known by their names.
void RegisterDataPoints();

} // namespace telvo::mimic
