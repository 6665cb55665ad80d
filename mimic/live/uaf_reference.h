#pragma once

#include "common/uaf/uaf_address.h"
#include "mimic/live/telvo_unit.h"

#include <QPointer>

namespace telvo::mimic {

/// Names a data point: its address, and the unit component it belongs to.
class TUAF : public TPersistent {
    TELVO_PUBLISHED

public:
    explicit TUAF(const TComponent& component) : FComponent(component) {}

    /// As it was typed, in upper case; "None" at first.
    const QString& UAF() const { return FText; }
    /// An invalid address is refused with a beep; silently while the screen is read.
    void SetUAF(const QString& text);
    /// The form that the library knows the point by, such as "I,15,0" for "I, $F ,0".
    const QString& PointName() const { return FPointName; }
    /// Its source is `Unassigned` while there is none.
    const UafAddress& Address() const { return FAddress; }

    TTelvo* Telvo() const { return FTelvo; }
    void SetTelvo(TTelvo* unit);
    QString Description() const;

    /// Whether it has both an address and a unit.
    bool IsDefined() const { return FTelvo && FAddress.source != UafSource::Unassigned; }
    bool IsConnected() const { return FTelvo && FTelvo->IsConnected(); }
    /// Only bits, outputs and variables can be forced.
    bool IsForceable() const;
    /// A bit takes 0 and 1 alone.
    bool CanTake(double value) const;

    /// Asks the manager to write the value now. False without a unit, or when the request cannot be sent.
    bool Force(double value) const;
    /// The same for a connected unit; for any other the write waits for the next connection.
    bool ForceOrQueue(double value) const;

private:
    const TComponent& FComponent;
    QString FText = "None";
    QString FPointName = FText;
    UafAddress FAddress;
    QPointer<TTelvo> FTelvo;
};

} // namespace telvo::mimic
