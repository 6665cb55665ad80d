#pragma once

#include "common/dialout/telvo_dialer.h"
#include "dialer/engine/alarms.h"
#include "dialer/server/client_list.h"

#include <functional>

namespace telvo::dialer {

/// The object that one client holds. None of its methods pumps.
class TTelvoDialer final : public ITelvoDialer {
public:
    TTelvoDialer(TAlarms& engine, TClientList& clients, TDialerLog& log);
    ~TTelvoDialer() override;

    int AddAlarm(const AlarmDetails& alarm, const TDestinationsWC& destinations) override;
    int AddStatus(const StatusReport& report) override;

    AlarmStatus GetAlarmStatus(int id) override { return Running() ? FEngine.Que().GetStatus(id) : as_None; }
    int TotalCount() override { return Running() ? FEngine.Que().Count() : NoCount; }
    int AckedCount() override { return Running() ? FEngine.Que().AckedCount() : NoCount; }
    int SelfAckedCount() override { return Running() ? FEngine.Que().SelfAckedCount() : NoCount; }
    bool Running() override { return FEngine.IsRunning(); }

    bool DeleteAlarm(int id) override { return SetFlag(id, DeleteFlag); }
    bool AckAlarm(int id) override { return SetFlag(id, AckFlag); }
    bool CancelAlarm(int id) override { return SetFlag(id, CancelFlag); }

    bool IniUnit(int unitId, const QString& callZones, const QString& wavPath) override
    {
        return FEngine.IniUnit(unitId, callZones, wavPath);
    }
    bool IniGlobalWavDir(const QString& directory) override { return FEngine.IniGlobalWavDir(directory); }
    MessageNumber IniClientWinMsg(WindowHandle window) override { return FClients.AddWindow(window); }
    bool ReleaseClientWinMsg(WindowHandle window) override { return FClients.RemoveWindow(window); }

private:
    static constexpr int NoCount = -1;

    bool SetFlag(int id, AlarmFlags flag) { return Running() && FEngine.SetAlarmFlags(id, flag, true); }
    int Queue(const char* method, const std::function<TAlarmInfo()>& build);

    TAlarms& FEngine;
    TClientList& FClients;
    TDialerLog& FLog;
};

} // namespace telvo::dialer
