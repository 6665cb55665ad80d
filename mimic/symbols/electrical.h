#pragma once

#include "mimic/symbols/symbol.h"

namespace telvo::mimic {

/// An electrical symbol, with a title and a text for its state.
class TElectrical : public TStateSymbol {
    TELVO_PUBLISHED

protected:
    TElectrical(Kind kind, const TClass& type);

    void MouseDown(Qt::MouseButton button) override;
    /// The title lies `titleTop` below the top, and the status text `statusMargin` above the bottom.
    void DrawTexts(QPainter& painter, int titleTop, int statusMargin, TColor statusColor) const;

private:
    QString FTitle;
    bool FStatustext = true;
    QString FStatusOn = "Closed";
    QString FStatusOff = "Open";
};

/// Two terminals, and something between them that opens.
class TElectricalSwitch : public TElectrical {
protected:
    using TElectrical::TElectrical;

    void Paint(QPainter& painter) override;
    virtual void DrawMovingPart(QPainter& painter, QPoint left, QPoint right) const = 0;
};

enum class TForceStyle { fsToggle, fsMomentary };

/// A left click switches its bit.
class TElectricalContact : public TElectricalSwitch {
    TELVO_PUBLISHED

public:
    TElectricalContact() : TElectricalSwitch(Kind::ElectricalContact, StaticClass()) {}

protected:
    void DrawMovingPart(QPainter& painter, QPoint left, QPoint right) const override;
    void MouseDown(Qt::MouseButton button) override;

private:
    /// Writes the bit, then waits a second and pumps messages.
    void ForceBit(bool on);

    TForceStyle FForceStyle = TForceStyle::fsToggle;
};

class TElectricalBreaker : public TElectricalSwitch {
    TELVO_PUBLISHED

public:
    TElectricalBreaker() : TElectricalSwitch(Kind::ElectricalBreaker, StaticClass()) {}

protected:
    void DrawMovingPart(QPainter& painter, QPoint left, QPoint right) const override;
};

class TElectricalFuse : public TElectricalSwitch {
    TELVO_PUBLISHED

public:
    TElectricalFuse() : TElectricalSwitch(Kind::ElectricalFuse, StaticClass()) {}

protected:
    void DrawMovingPart(QPainter& painter, QPoint left, QPoint right) const override;
};

class TElectricalMotor : public TElectrical {
    TELVO_PUBLISHED

public:
    TElectricalMotor() : TElectrical(Kind::ElectricalMotor, StaticClass()) { Animate(); }

protected:
    void Paint(QPainter& painter) override;
};

class TElectricalStateInd : public TElectrical {
    TELVO_PUBLISHED

public:
    TElectricalStateInd() : TElectrical(Kind::ElectricalStateInd, StaticClass()) {}

protected:
    void Paint(QPainter& painter) override;
};

} // namespace telvo::mimic
