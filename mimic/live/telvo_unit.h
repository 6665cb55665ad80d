#pragma once

#include "datalib/protocol.h"
#include "mimic/model/component.h"
#include "platform/core/date_time.h"

#include <chrono>
#include <vector>

namespace telvo::mimic {

enum class TConnectType { ctLocal, ctRadio, ctModem, ctOffLine };

QString DisplayName(TConnectType type);
QString DisplayName(TUnitStatus status);

/// A unit's number and name together, as the unit picker gives them.
class TTelvoUnit : public TPersistent {
    TELVO_PUBLISHED

public:
    int Number = -1;
    QString Name = "None";
};

/// A write that waits for its unit to connect.
struct TForcedUAF {
    int unit = 0;
    QString uaf;
    double value = 0;
};

struct ConnectionCounts {
    int TotalConnects = 0;
    int TotalDisconnects = 0;
    int TotalAborts = 0;
    DateTime LastConnected;
    DateTime LastDisconnected;
    std::chrono::milliseconds OnlineTime{0};
};

/// Stands for one remote unit on a screen.
class TTelvo : public TComponent {
    TELVO_PUBLISHED

public:
    TTelvo() : TComponent(Kind::Telvo) {}
    ~TTelvo() override;

    const QString& Description() const { return FUnit.Name; }
    int UnitIndex() const { return FUnit.Number; }
    void SetUnitIndex(int number);
    /// Takes the number from `unit` and the name from the unit table, and opens the unit's table.
    void SetTelvoUnit(const TTelvoUnit& unit);

    TConnectType ConnectType() const { return FConnectType; }
    void SetConnectType(TConnectType type);
    bool IsModem() const { return FConnectType == TConnectType::ctModem; }
    /// Grows with each unit that becomes a modem unit: the order of their turns.
    int ModemRank() const { return FModemRank; }
    std::chrono::minutes ConnectOnTime() const { return std::chrono::minutes(FConnectOnTime); }
    std::chrono::minutes ConnectOffTime() const { return std::chrono::minutes(FConnectOffTime); }

    /// Whether it uses the unit's shared table, which is open while any component of the program does.
    bool Active() const { return FOpenTable.has_value(); }
    void SetActive(bool active);

    /// The name is always derived from the unit's, whatever is asked for.
    void SetName(const QString& name) override;
    void Loaded() override { TakeDerivedName(); }

    bool IsConnected() const { return UnitStatus == TUnitStatus::usConnected; }
    bool IsInTransition() const;
    /// Takes in a status that the manager reported: counts it, and on a connection writes what was queued.
    void ReportStatus(TUnitStatus status);

    /// False when it only replaced the value of a write that was waiting.
    bool QueueForcedWrite(int unit, const QString& uaf, double value);
    /// Whether there was anything to write.
    bool ReplayForcedWrites();
    void ClearForcedWrites() { FForcedWrites.clear(); }
    const std::vector<TForcedUAF>& ForcedWrites() const { return FForcedWrites; }

    TUnitStatus UnitStatus = TUnitStatus::usDisconnected;
    ConnectionCounts Counts;
    std::chrono::milliseconds OnCountdown{0};
    std::chrono::milliseconds OffCountdown{0};
    std::chrono::milliseconds WaitCountdown{0};

private:
    void TakeDerivedName();
    /// Returns the status text.
    QString OpenTable();
    void CloseTable();

    TTelvoUnit FUnit;
    TConnectType FConnectType = TConnectType::ctLocal;
    int FModemRank = 0;
    int FConnectOnTime = 1;
    int FConnectOffTime = 1;
    std::optional<int> FOpenTable;
    std::vector<TForcedUAF> FForcedWrites;
};

} // namespace telvo::mimic
