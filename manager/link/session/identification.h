#pragma once

#include "manager/link/port/modbus_port.h"
#include "manager/link/session/online_unit.h"

#include <chrono>
#include <optional>

namespace telvo::manager {

/// The step of a connect that makes sure of who answers on the line, and sets up a unit that is new.
class TIdentification {
public:
    /// The unit is attached to its port, and outlives this.
    TIdentification(TOnlineUnit& unit, bool quiet);

    bool IdentifyUnit();

private:
    bool IdentifyNewUnit();
    bool SetupNewUnit();
    bool PollForAnyUnit();
    bool AdoptAddress(int slave);

    /// Nothing when no reply came, or the connect was aborted.
    std::optional<modbus::SlaveId> Ask(int slave, std::chrono::milliseconds budget, std::chrono::milliseconds pause);
    /// Tells the operator what else it is; `otherFamily` is the text, if any, for a device of another maker.
    bool IsServedModel(const modbus::SlaveId& id, const QString& otherFamily) const;
    bool Write(int index, const std::function<void(TRegClass&)>& change);
    void ShowError(const QString& text) const;

    TOnlineUnit& FUnit;
    TModbusPort& FPort;
    const bool FQuiet;
    const QString FComm;
    const std::chrono::milliseconds FBudget;
};

} // namespace telvo::manager
