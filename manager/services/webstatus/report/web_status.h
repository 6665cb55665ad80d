#pragma once

#include "manager/link/session/open_units.h"
#include "manager/services/webstatus/report/web_settings.h"
#include "platform/core/timer.h"

#include <QObject>

#include <map>
#include <memory>

namespace telvo::manager {

class TdmInternetControl;

/// The web status report of one open unit. It stays safe to call after the unit has closed. For the main thread.
class TUnitWebStatus : public std::enable_shared_from_this<TUnitWebStatus> {
public:
    TUnitWebStatus(std::shared_ptr<TOnlineUnit> unit, TdmInternetControl& delivery);

    /// Changes hold at once, and reach the file with the next save.
    WebStatusSettings& Options() { return FOptions; }
    void LoadWebStatusSettings();
    /// Refuses to replace settings that could not be read.
    Result<> SaveWebStatusSettings() const;

    /// With `start`, and an interval, reports are made from now on; otherwise no longer.
    void SetWebStatusTimer(bool start);
    /// Reads the values, writes the pages and queues their delivery. False when no page was written: the report is
    /// disabled, or being made already, or its file is refused. Pumps messages.
    bool UpdateWebStatus();

private:
    void WebStatusTimer();
    bool WritePages(const QString& file);
    void Deliver();

    const std::shared_ptr<TOnlineUnit> FUnit;
    TdmInternetControl& FDelivery;
    WebStatusSettings FOptions;
    Result<> FLoaded;
    Timer FTimer;
    bool FUpdating = false;
};

/// Keeps a `TUnitWebStatus` for each unit from its loading to its closing.
class TWebStatus : public QObject {
public:
    TWebStatus(TOpenUnits& units, TdmInternetControl& delivery);

    /// Null for a unit that is not open, or has no directory.
    std::shared_ptr<TUnitWebStatus> Of(const POnlineUnit& unit) const;
    bool UpdateWebStatus(const POnlineUnit& unit) const;

private:
    void Load(const POnlineUnit& unit);
    void Close(const POnlineUnit& unit);

    TdmInternetControl& FDelivery;
    std::map<UnitId, std::shared_ptr<TUnitWebStatus>> FReports;
};

} // namespace telvo::manager
