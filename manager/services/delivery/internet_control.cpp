#include "manager/services/delivery/internet_control.h"

#include "common/delivery/handshake.h"
#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "manager/link/lines/lines.h"
#include "platform/core/file_names.h"

#include <algorithm>
#include <array>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;
using enum ReportState;

constexpr auto TickInterval = 10s;
constexpr auto LongestDelivery = 30min;

void Log(int level, const QString& text)
{
    AddStatusMessage(level, "Internet Client: " + text);
}

QString StateText(ReportState state)
{
    constexpr std::array Texts{"No Status", "Waiting", "Delivering", "Finished", "Failed", "Dead"};
    return Texts.at(static_cast<std::size_t>(state));
}

Result<TClientProcess> StartClient(const QString& jobFile)
{
    // Before the start: afterwards it could overwrite the answer of a quick client.
    if (const Result<> marked = ResetHandshake(TClientState::csStarted); !marked)
        return marked.Failure();
    return TClientProcess::Start(jobFile);
}

} // namespace

bool HasInternetAccess()
{
    return Settings().internet.connectType < ConnectType::None;
}

TdmInternetControl::TdmInternetControl(TLines& lines) : FLines(lines), timerCli(TickInterval, [this] { Tick(); })
{
    Log(8, "initialized.");
}

bool TdmInternetControl::AddReport(const QString& fileName, const QString& displayName)
{
    if (FShutDown || !HasInternetAccess() || !FileExists(fileName))
        return false;
    for (const Job& job : FQueue) {
        if (job->state == Waiting && job->fileName == fileName) {
            job->retryCount = 0;
            return false;
        }
    }
    FQueue.push_back(std::make_shared<TWebReport>(TWebReport{fileName, "'" + displayName + "'"}));
    Log(1, "Added " + FQueue.back()->displayName + " for delivery.");
    if (!timerCli.IsActive()) {
        timerCli.Start();
        Log(10, "10 second status timer started.");
    }
    return true;
}

void TdmInternetControl::Shutdown()
{
    Log(8, "shutting down.");
    FShutDown = true;
    timerCli.Stop();
    FQueue.clear();
    Log(8, "shut down complete.");
}

void TdmInternetControl::Tick()
{
    timerCli.Stop();
    LogCounts();
    ResetFailed();
    Remove(Finished);
    Remove(Dead);
    if (const Job running = First(Delivering); !running || Follow(*running)) {
        if (const Job next = First(Waiting))
            Start(*next);
    }
    timerCli.SetActive(!FQueue.empty());
}

void TdmInternetControl::LogCounts() const
{
    for (const ReportState state : {NoStatus, Waiting, Delivering, Finished, Failed, Dead}) {
        const auto count = std::ranges::count(FQueue, state, &TWebReport::state);
        Log(count > 0 ? 9 : 10, QString("There are %1 %2 reports in the queue.")
                                    .arg(count > 0 ? QString::number(count) : "no", StateText(state)));
    }
}

void TdmInternetControl::ResetFailed()
{
    while (const Job job = First(Failed)) {
        Log(8, "Resetting Failed Report, " + job->displayName + " to Waiting.");
        job->state = Waiting;
        FQueue.remove(job);
        FQueue.push_back(job);
    }
}

void TdmInternetControl::Remove(ReportState state)
{
    int count = 0;
    while (const Job job = First(state)) {
        Log(8, "Removed " + job->displayName + ", status was " + StateText(state) + ".");
        FQueue.remove(job);
        ++count;
    }
    if (count > 0)
        Log(9, QString("Cleaned up %1 %2 reports.").arg(count).arg(StateText(state)));
    else
        Log(10, "No " + StateText(state) + " reports to clean up.");
}

TdmInternetControl::Job TdmInternetControl::First(ReportState state) const
{
    const auto found = std::ranges::find(FQueue, state, &TWebReport::state);
    return found == FQueue.end() ? nullptr : *found;
}

bool TdmInternetControl::Follow(TWebReport& job)
{
    Check(job);
    if (job.state != Delivering || Clock::Since(job.startTick) <= LongestDelivery)
        return job.state == Finished;
    Log(2, " Failed to deliver " + job.displayName + ", Timeout expired.");
    job.client->End();
    FLines.RasEnablePort();
    job.state = Failed;
    return true;
}

void TdmInternetControl::Check(TWebReport& job)
{
    const DeliveryOutcome outcome = ReadDeliveryOutcome();
    if (outcome.state != TClientState::csFinished)
        return Log(10, "linkdial.exe still delivering " + job.displayName + ".");
    if (!FLines.RasEnablePort())
        return Log(7, " modem not clear after delivering " + job.displayName + ", continuing to wait...");
    if (outcome.result == DeliveryResult::Delivered) {
        job.state = Finished;
        return Log(2, "linkdial.exe: " + job.displayName + " delivered successfully.");
    }
    job.state = Failed;
    Log(2, "linkdial.exe failed to deliver " + job.displayName + ".");
    Log(3, "linkdial.exe: '" + outcome.statusMsg + "'");
}

void TdmInternetControl::Start(TWebReport& job)
{
    if (LogFailure(ResetHandshake(TClientState::csNone)))
        Log(8, "Reset linkdial.exe for new session.");
    if (job.retryCount > Settings().webStatus.retries) {
        job.state = Dead;
        return Log(2, job.displayName + " retry attempts exhausted.");
    }
    FLines.RasDisablePort();
    if (FShutDown)
        return;
    ++job.retryCount;
    const Result<TClientProcess> client = StartClient(job.fileName);
    if (!client) {
        AddStatusMessage(8, "linkdial.exe: Failed to start!");
        Log(3, client.Message());
        job.state = Failed;
        FLines.RasEnablePort();
        return;
    }
    job.state = Delivering;
    job.startTick = Clock::Now();
    job.client = *client;
    Log(8, "linkdial.exe started.");
}

} // namespace telvo::manager
