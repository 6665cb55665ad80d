#include "manager/services/webstatus/report/web_status.h"

#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "manager/base/core/unit_ini.h"
#include "manager/link/registers/point_texts.h"
#include "manager/services/delivery/internet_control.h"
#include "manager/services/webstatus/report/pages.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"

#include <QScopedValueRollback>

namespace telvo::manager {
namespace {

/// A read that fails leaves the last value.
int FreshInteger(TOnlineUnit& unit, int index)
{
    unit.ReadAndWait(index);
    return unit.Map()[index].AsInteger();
}

/// A scheduled report is made as soon as the unit has connected, when the seeding may not have got this far.
const TRegClass& Known(TOnlineUnit& unit, int index)
{
    if (!unit.Map()[index].ReadOnce())
        unit.ReadAndWait(index);
    return unit.Map()[index];
}

ReportedPoint ReadPoint(TOnlineUnit& unit, const TUAF& point)
{
    if (TTelvoMap::HasRegister(point.DescriptionRegister))
        Known(unit, point.DescriptionRegister);
    unit.ReadAndWait(point.ValueRegister);
    return {point.UafText, unit.Map().UafRecordDescription(&point), UafValueText(unit.Map(), point.UafCode)};
}

void ReadAlarms(TOnlineUnit& unit, StatusReport& report)
{
    if (report.settings.alarms == ListedAlarms::No)
        return;
    const TTelvoMap& map = unit.Map();
    for (int number = 0; number < reg::Alarms.count; ++number) {
        ReportedAlarm alarm{.number = number, .status = FreshInteger(unit, reg::AlarmStatus(number))};
        if (alarm.status == 0 && report.settings.alarms != ListedAlarms::All)
            continue;
        alarm.state = FreshInteger(unit, reg::AlarmState(number));
        if (!Known(unit, reg::AlarmEnable(number)).AsBoolean())
            continue;
        alarm.name = Known(unit, reg::AlarmName(number)).AsString();
        if (const TUAF* source = map.FindUaf(Known(unit, reg::AlarmSourceUaf(number)).AsInteger()))
            alarm.source = ReadPoint(unit, *source);
        report.alarms.push_back(alarm);
    }
}

void ReadPoints(TOnlineUnit& unit, StatusReport& report)
{
    const QStringList variableNames = ReadCVariableNames(unit.Directory());
    const std::vector<std::int32_t> codes = ReadReportedPoints(unit.Directory());
    report.listsPoints = !codes.empty();
    for (const std::int32_t code : codes) {
        const TUAF* point = unit.Map().FindUaf(code);
        if (!point)
            continue;
        ReportedPoint& row = report.points.emplace_back(ReadPoint(unit, *point));
        if (point->Category == UafSource::CVariable)
            row.description = variableNames.value(point->Number1, row.description);
    }
}

void MakeFolderOf(const QString& file)
{
    const QString folder = FolderOf(file);
    if (!folder.isEmpty() && !FolderExists(folder))
        AddStatusMessage(2, (MakeFolder(folder) ? "Created dir: " : "Failed to create dir: ") + folder);
}

bool IsWritten(const Result<>& outcome, const QString& file)
{
    if (!outcome)
        AddStatusMessage(1, "Unable to create output file: '" + file + "'");
    return static_cast<bool>(outcome);
}

bool Publish(TFileSaver& saver, const QByteArray& page, const QString& file)
{
    saver.Write(page);
    return IsWritten(saver.Commit(), file);
}

} // namespace

TUnitWebStatus::TUnitWebStatus(std::shared_ptr<TOnlineUnit> unit, TdmInternetControl& delivery)
    : FUnit(std::move(unit)), FDelivery(delivery), FTimer({}, [this] { WebStatusTimer(); })
{
}

void TUnitWebStatus::LoadWebStatusSettings()
{
    const Result<WebStatusSettings> stored = ReadWebSettings(FUnit->Directory());
    FLoaded = stored ? Result<>() : stored.Failure();
    if (!LogFailure(stored))
        return;
    FOptions = *stored;
    AddStatusMessage(7, "'" + FUnit->Name() + "': Web Status Settings loaded.");
}

Result<> TUnitWebStatus::SaveWebStatusSettings() const
{
    Result<> saved = FLoaded ? WriteWebSettings(FUnit->Directory(), FOptions) : FLoaded;
    if (saved)
        AddStatusMessage(7, "'" + FUnit->Name() + "': Web Status Settings saved.");
    return saved;
}

void TUnitWebStatus::SetWebStatusTimer(bool start)
{
    if (start && FOptions.interval > 0) {
        FTimer.Start(std::chrono::minutes(FOptions.interval));
        AddStatusMessage(9,
                         FUnit->Name() +
                             QString(": Online WebStatus Update timer started for %1 minutes.").arg(FOptions.interval));
    } else if (FTimer.IsActive()) {
        AddStatusMessage(9, FUnit->Name() + ": Online WebStatus Update timer stopped.");
        FTimer.Stop();
    }
}

void TUnitWebStatus::WebStatusTimer()
{
    if (!IsShuttingDown())
        UpdateWebStatus();
}

bool TUnitWebStatus::UpdateWebStatus()
{
    if (!FOptions.enabled || FUpdating)
        return false;
    const auto alive = shared_from_this();
    const QScopedValueRollback updating(FUpdating, true);
    const QString file = FOptions.defaultName ? DefaultWebStatusFile(FUnit->Directory()) : FOptions.fileName;
    AddStatusMessage(9, FUnit->Name() + ": Updating web status report to '" + file + "'");
    MakeFolderOf(file);
    if (!WritePages(file))
        return false;
    AddStatusMessage(9, FUnit->Name() + ": Web status report updated.");
    Deliver();
    return true;
}

bool TUnitWebStatus::WritePages(const QString& file)
{
    // The old pages, which may be on their way to the server, stay whole until the new ones are.
    const QString wmlFile = WmlFileOf(file);
    TFileSaver html(file);
    std::optional<TFileSaver> wml;
    if (Settings().webStatus.wml)
        wml.emplace(wmlFile);
    if (!IsWritten(html.Status(), file) || (wml && !IsWritten(wml->Status(), wmlFile)))
        return false;

    StatusReport report{FUnit->Name(), Clock::WallTime(), FOptions};
    ReadAlarms(*FUnit, report);
    ReadPoints(*FUnit, report);
    return Publish(html, HtmlPage(report), file) && (!wml || Publish(*wml, WmlPage(report), wmlFile));
}

void TUnitWebStatus::Deliver()
{
    if (!HasInternetAccess())
        AddStatusMessage(9, FUnit->Name() + ": Not sending web status report, not setup for internet access.");
    else if (FOptions.IsDelivered())
        FDelivery.AddReport(WebSettingsPath(FUnit->Directory()), FUnit->Name());
}

TWebStatus::TWebStatus(TOpenUnits& units, TdmInternetControl& delivery) : FDelivery(delivery)
{
    const auto startTimer = [this](const POnlineUnit& unit) {
        if (const auto report = Of(unit))
            report->SetWebStatusTimer(true);
    };
    connect(&units, &TOpenUnits::UnitLoaded, this, &TWebStatus::Load);
    connect(&units, &TOpenUnits::OnlineSessionOpened, this, startTimer);
    connect(&units, &TOpenUnits::UnitClosing, this, &TWebStatus::Close);
    // The job names files by the unit's directory.
    connect(&units, &TOpenUnits::UnitRenamed, this, [this](const POnlineUnit& unit) {
        if (const auto report = Of(unit))
            LogFailure(report->SaveWebStatusSettings());
    });
    // A client may have asked for a unit while the manager was starting.
    for (const POnlineUnit& unit : units.Units()) {
        Load(unit);
        if (unit->State() == UnitState::Online)
            startTimer(unit);
    }
}

std::shared_ptr<TUnitWebStatus> TWebStatus::Of(const POnlineUnit& unit) const
{
    const auto found = unit ? FReports.find(unit->Id()) : FReports.end();
    return found == FReports.end() ? nullptr : found->second;
}

bool TWebStatus::UpdateWebStatus(const POnlineUnit& unit) const
{
    const auto report = Of(unit);
    return report && report->UpdateWebStatus();
}

void TWebStatus::Load(const POnlineUnit& unit)
{
    const std::shared_ptr<TOnlineUnit> session = SessionOf(unit);
    if (!session || !IsUnitDir(session->Directory()))
        return;
    const auto report = std::make_shared<TUnitWebStatus>(session, FDelivery);
    report->LoadWebStatusSettings();
    FReports[unit->Id()] = report;
}

void TWebStatus::Close(const POnlineUnit& unit)
{
    if (const auto report = Of(unit)) {
        report->SetWebStatusTimer(false);
        LogFailure(report->SaveWebStatusSettings());
        FReports.erase(unit->Id());
    }
}

} // namespace telvo::manager
