#pragma once

// The strips of the unit window that show the unit's state.

#include "manager/base/windows/light.h"
#include "manager/link/registers/register_map.h"
#include "platform/core/timer.h"

#include <QWidget>

#include <array>
#include <map>
#include <optional>

class QListWidget;
class QListWidgetItem;
class QProgressBar;

namespace telvo::manager {

/// "Alarm", "Fault", "PC Dialout", "Error" and "Updating".
class TLightStrip : public QWidget {
public:
    TLightStrip();

    /// By the value of `reg::AlarmsExist`.
    void ShowAlarms(int alarmsExist);
    void ShowFault(bool fault);
    void ShowDialout(bool wantedByUnit, bool serverInUse);
    void FlashError();
    void ShowUpdating(bool updating);

    TLight* const lblAlarm;
    TLight* const lblFault;
    TLight* const lblDialout;
    TLight* const lblError;
    TLight* const lblUpdating;

private:
    Timer timerAlarmLight;
    Timer timerErrorLight;
};

/// A light for each alarm, `lblAlarm0` to `lblAlarm63`.
class TAlarmPanel : public QWidget {
    Q_OBJECT

public:
    explicit TAlarmPanel(const TTelvoMap& map);

    void SetAlarmLabel(int alarm, bool visible);

signals:
    void AlarmClicked(int alarm);

private:
    const TTelvoMap& FMap;
    std::array<TLight*, reg::Alarms.count> FLights{};
};

class TStatusPanel : public QWidget {
public:
    /// What must be polled while the panel shows.
    static constexpr std::array Live{reg::RealTimeClock, reg::CProgramRunStopStatus, reg::LadderRunStopStatus,
                                     reg::DataLogEnable, reg::MainBatteryVoltage,    reg::MainPowerSupplyVoltage};

    TStatusPanel();

    /// Ignores a register that it does not show.
    void ShowRegister(const TRegClass& item);

private:
    std::map<int, QLabel*> FValues;
};

/// The registers whose writes are on their way.
class TPendingPanel : public QWidget {
public:
    TPendingPanel();

    void Add(const TRegClass& item);
    void Remove(int index);
    void Clear();
    bool Contains(int index) const { return FItems.contains(index); }
    bool IsEmpty() const { return FItems.empty(); }

private:
    QListWidget* lstPending;
    std::map<int, QListWidgetItem*> FItems;
};

class TVerificationPanel : public QWidget {
public:
    TVerificationPanel();

    void Begin(int total);
    /// True once it is complete.
    bool ShowRemaining(int remaining);

private:
    QProgressBar* prgVerification;
    QLabel* lblVerified;
};

} // namespace telvo::manager
