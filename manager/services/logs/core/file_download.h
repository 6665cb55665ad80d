#pragma once

#include "manager/link/port/modbus_port.h"
#include "manager/link/session/online_unit.h"
#include "manager/services/logs/core/download_view.h"
#include "platform/messages/message_window.h"

#include <QByteArrayList>

namespace telvo::manager {

inline constexpr int PacketSize = 244;

constexpr std::int64_t PacketsFor(std::int64_t bytes)
{
    return (bytes + PacketSize - 1) / PacketSize;
}

/// Fetches file records of a unit through its port. What is still queued when it ends is cancelled.
class TFileDownload {
public:
    enum class Outcome { Complete, PacketError, Aborted, TimedOut };

    /// The unit is on a port.
    TFileDownload(const TOnlineUnit& unit, TDownloadView& view);
    ~TFileDownload();

    /// A log's first packet is record 0 of `firstFile`, and the others follow in `file`. Progress counts these.
    void QueueLog(int firstFile, int file, int bytes);
    void QueueRecord(int file, int record, int bytes);

    /// Pumps until all have come. A line that has answered nothing for the port's whole budget is a packet error, and
    /// so is the end of the connection.
    Outcome Await(std::chrono::milliseconds timeout = Forever);
    /// In the order of their requests, up to the first error.
    const QByteArrayList& Packets() const { return FPackets; }

private:
    void Take(const Message& message);

    const POnlineUnit FUnit;
    TModbusPort& FPort;
    TDownloadView& FView;
    TMessageWindow FWindow;
    QByteArrayList FPackets;
    int FRequests = 0;
    int FLogPackets = 0;
    bool FFailed = false;
};

} // namespace telvo::manager
