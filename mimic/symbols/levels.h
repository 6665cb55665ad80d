#pragma once

#include "mimic/controls/graphic_controls.h"
#include "mimic/model/property_limits.h"
#include "mimic/symbols/symbol.h"

namespace telvo::mimic {

/// A symbol that shows a value as a level between `MinValue` and `MaxValue`.
class TContainer : public TSymbol {
    TELVO_PUBLISHED

public:
    void UpdateRTData(const TLiveValueRec& record) override;
    void Loaded() override;

    /// "Min", "Max", or a percentage such as " 38%".
    QString PercentText() const;
    /// How full it is painted, such as "38%", where it paints no text.
    QString AccessibleValue() const override;

protected:
    TContainer(Kind kind, const TClass& type) : TSymbol({62, 124}, kind, type) {}

    /// The measure of the drawing, which grows in steps with the symbol.
    int LineUnit() const;
    /// How many of `scale` pixels the value fills.
    virtual int Level(int scale) const;
    QBrush Fill() const;

    ValueRange FRange;
    double FValue = 0;

private:
    TColor FFillColor = clYellow;
    TBrush::TStyle FFillStyle = TBrush::TStyle::bsSolid;
};

/// A container that can print its value and percentage.
class TLabelledContainer : public TContainer {
    TELVO_PUBLISHED

protected:
    using TContainer::TContainer;

    int Level(int scale) const override;
    QString ValueText() const;
    /// The value and the percentage, those that are switched on, as they are painted.
    QString AccessibleValue() const override;
    /// Draws those that are switched on.
    void DrawTexts(QPainter& painter, int valueTop, int percentTop) const;

    bool FDisplayValue = true;
    bool FDisplayPercent = true;
};

/// Open at the top, with a band that floats on the level.
class TContainerTank : public TLabelledContainer {
    TELVO_PUBLISHED

public:
    TContainerTank() : TLabelledContainer(Kind::ContainerTank, StaticClass()) {}

protected:
    void Paint(QPainter& painter) override;
};

class TContainerVessel : public TLabelledContainer {
    TELVO_PUBLISHED

public:
    TContainerVessel() : TLabelledContainer(Kind::ContainerVessel, StaticClass()) {}

protected:
    void Paint(QPainter& painter) override;
};

enum class TFillDirection { fdHorz, fdVert };

class TGaugeLevel : public TLabelledContainer {
    TELVO_PUBLISHED

public:
    TGaugeLevel();

    /// The title that it paints, where it has one.
    QString AccessibleName() const override { return FTitle; }

protected:
    void Paint(QPainter& painter) override;

private:
    /// Turns the proportions too, except while the screen is read.
    void SetFillDirection(TFillDirection direction);

    QString FTitle;
    TFillDirection FFillDirection = TFillDirection::fdVert;
};

/// Full while the value is above a threshold.
class TContainerPipe : public TContainer {
    TELVO_PUBLISHED

public:
    TContainerPipe() : TContainer(Kind::ContainerPipe, StaticClass()) { SetSize(124, 7); }

    /// "full" or "empty", as painted.
    QString AccessibleValue() const override;

protected:
    void Paint(QPainter& painter) override;

private:
    bool IsFull() const;

    double FThreshHold = 0;
};

class TContainerBoiler : public TContainer {
    TELVO_PUBLISHED

public:
    TContainerBoiler() : TContainer(Kind::ContainerBoiler, StaticClass()) {}

protected:
    void Paint(QPainter& painter) override;
};

class TContainerKettle : public TContainer {
    TELVO_PUBLISHED

public:
    TContainerKettle() : TContainer(Kind::ContainerKettle, StaticClass()) {}

protected:
    void Paint(QPainter& painter) override;
};

/// A progress bar whose position follows a data point.
class TProgressBar2 : public TProgressBar, public TDataComponent {
    TELVO_PUBLISHED

public:
    TProgressBar2() { SetKindCode(Kind::ProgressBar); }

    TUAF UAF{*this};

    std::vector<TUAF*> DataPoints() override { return {&UAF}; }
    void UpdateRTData(const TLiveValueRec& record) override;
};

} // namespace telvo::mimic
