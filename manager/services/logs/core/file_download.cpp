#include "manager/services/logs/core/file_download.h"

#include "manager/link/session/open_units.h"
#include "platform/messages/pump.h"

namespace telvo::manager {

namespace {
constexpr std::chrono::milliseconds RecheckInterval{50};
}

TFileDownload::TFileDownload(const TOnlineUnit& unit, TDownloadView& view)
    : FUnit(unit.Entry()),
      FPort(unit.Owner().Lines().Port(unit.PortIndex())),
      FView(view),
      FWindow([this](const Message& message) { Take(message); })
{
}

TFileDownload::~TFileDownload()
{
    FPort.CancelFileRequests(FWindow.Handle());
}

void TFileDownload::QueueLog(int firstFile, int file, int bytes)
{
    FLogPackets = static_cast<int>(PacketsFor(bytes));
    for (int record = 0; record < FLogPackets; ++record)
        QueueRecord(record == 0 ? firstFile : file, record, std::min(PacketSize, bytes - record * PacketSize));
    FView.ShowProgress(0, FLogPackets);
    FView.ShowStatus("Waiting...");
}

void TFileDownload::QueueRecord(int file, int record, int bytes)
{
    ++FRequests;
    FPort.QueueFileRead(FWindow.Handle(), FUnit, file, record, bytes);
}

TFileDownload::Outcome TFileDownload::Await(std::chrono::milliseconds timeout)
{
    const Instant start = Clock::Now();
    const std::chrono::milliseconds budget = PortBudget(FUnit->PortIndex());
    const auto isLost = [&] {
        return FFailed || !FUnit->Queue() || Clock::Since(std::max(start, FPort.LastAnswer())) > budget;
    };
    const auto isComplete = [this] { return FPackets.size() == FRequests; };
    const bool inTime = PumpUntil([&] { return isComplete() || FView.IsAborted() || isLost(); }, timeout,
                                  {.recheckEvery = RecheckInterval});

    FFailed = true;
    FPort.CancelFileRequests(FWindow.Handle());
    if (FView.IsAborted())
        return Outcome::Aborted;
    if (isComplete())
        return Outcome::Complete;
    return inTime ? Outcome::PacketError : Outcome::TimedOut;
}

void TFileDownload::Take(const Message& message)
{
    // Packets carry no number, so one that follows a gap would be taken for the missing one.
    if (FFailed)
        return;
    const auto* packet = message.Record<TFileRecordData>();
    if (message.number != WM_FILE_RECORD || !packet) {
        FFailed = true;
        // At once: the request that failed holds the port, and `Await` may lie beneath another wait.
        return FPort.CancelFileRequests(FWindow.Handle());
    }
    FPackets.append(packet->data);
    if (FPackets.size() > FLogPackets)
        return;
    FView.ShowProgress(FPackets.size(), FLogPackets);
    FView.ShowDetail(QString("%1 of %2 packets.").arg(FPackets.size()).arg(FLogPackets));
    FView.ShowStatus("Downloading...");
}

} // namespace telvo::manager
