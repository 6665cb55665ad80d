#include "manager/services/logs/windows/log_downloads.h"

#include "manager/base/core/application.h"
#include "manager/base/core/message_box.h"
#include "manager/services/logs/core/data_log_download.h"
#include "manager/services/logs/core/event_log_download.h"
#include "manager/services/logs/windows/download_dialog.h"

#include <QPushButton>

namespace telvo::manager {

namespace {

constexpr std::chrono::seconds ErrorBoxTimeout{10};

class TfrmDataDown : public TDownloadDialog {
public:
    explicit TfrmDataDown(Access access)
        : TDownloadDialog("frmDataDown", "Datalog Download", "View Data", LaunchDataLogViewer)
    {
        btnView->setEnabled(access > Access::Denied);
    }

    bool Execute(TDataLogDownload& download, bool unattended)
    {
        show();
        if (!download.Prepare()) {
            TimedMessageBox("There was an error downloading the Data Logger!", ErrorBoxTimeout, BoxButton::Ok,
                            BoxType::Error);
            return false;
        }
        const bool processed = download.Run();
        if (!unattended)
            AwaitOperator(processed);
        return processed;
    }
};

class TfrmEventDown : public TDownloadDialog {
public:
    TfrmEventDown() : TDownloadDialog("frmEventDown", "Event Log Download", "View Events", LaunchEventLogViewer) {}

    bool Execute(TEventLogDownload& download, const EventLogOptions& options)
    {
        if (!download.Prepare())
            return false;
        setVisible(!options.background);
        const bool succeeded = download.Run();
        if (!options.unattended && !options.background)
            AwaitOperator(download.Processed());
        hide();
        return succeeded;
    }
};

std::shared_ptr<TOnlineUnit> ConnectedSession(const POnlineUnit& unit)
{
    return unit && unit->Queue() ? SessionOf(unit) : nullptr;
}

} // namespace

TLogService::TLogService(TOpenUnits& units) : FUnits(units)
{
    FUnits.SetLogDownloads(this);
}

TLogService::~TLogService()
{
    FUnits.SetLogDownloads(nullptr);
}

bool TLogService::DownloadEventLog(const POnlineUnit& unit, const EventLogOptions& options)
{
    const std::shared_ptr<TOnlineUnit> session = ConnectedSession(unit);
    if (!session)
        return false;
    TfrmEventDown window;
    TEventLogDownload download(session, options, window);
    const bool succeeded = window.Execute(download, options);
    // After a failure too: the next download will not find these new.
    for (const EventRow& event : download.Added()) {
        if (options.newEventsOnly && IsAlarmDetection(event.code))
            emit AlarmEventAdded(session->Entry(), event);
    }
    if (succeeded && options.unattended && !options.background)
        FReportCells = download.Report();
    return succeeded;
}

bool TLogService::DownloadDataLog(const POnlineUnit& unit, bool quiet)
{
    const std::shared_ptr<TOnlineUnit> session = ConnectedSession(unit);
    if (!session)
        return false;
    TfrmDataDown window(session->AccessCode());
    TDataLogDownload download(session, window);
    const bool succeeded = window.Execute(download, quiet);
    if (succeeded && quiet)
        FReportCells = download.Report();
    return succeeded;
}

} // namespace telvo::manager
