#pragma once

#include "dialer/fax/fax_codes.h"
#include "platform/modem/modem_entry.h"
#include "platform/modem/modem_language.h"
#include "platform/serial/serial_line.h"

#include <QByteArray>

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>

namespace telvo::dialer {

/// A T.30 frame, its bits in the order of the line: the first one is the lowest.
struct FaxFrame {
    std::uint8_t type = 0;
    QByteArray information;
    bool final = true;
};

/// The commands of a class 1 fax modem (T.31). Every call blocks, and throws `FaxFailure` when it cannot go on, or soon
/// after a stop has been requested.
class TClass1Modem {
public:
    using Timeout = std::chrono::milliseconds;

    /// `entry` has the commands to initialise and to dial, and the modem's replies.
    TClass1Modem(TSerialLine& line, ModemEntry entry, Timeout replyTimeout, std::stop_token stop);

    void Initialize();
    /// Whether it can send at that many bits a second.
    bool Supports(int rate) const { return FModulations.contains(QByteArray::number(rate / 100)); }
    /// Returns when a fax machine has answered, whose first frame is then on its way.
    void Dial(const QString& number);
    /// Leaves the modem on the hook and ready for data calls. It does not throw, and ignores a stop.
    void HangUp();

    /// Nothing when none came, or it was damaged.
    std::optional<FaxFrame> ReceiveFrame(Timeout timeout);
    void SendFrame(std::uint8_t type, const QByteArray& information = {});
    /// `progress` is told the bytes sent, about once for each second of them.
    void SendData(int rate, const QByteArray& data, const std::function<void(qsizetype)>& progress = {});

private:
    using Reply = std::optional<ModemEvent>;

    void Expect(const QByteArray& command, ModemEvent reply);
    void SendText(const QString& command);
    void Send(QByteArrayView bytes);
    Reply ReadReply(Timeout timeout);
    std::optional<QByteArray> ReadFrameData();
    std::optional<char> ReadByte(Instant deadline);
    void CheckStop() const;

    TSerialLine& FLine;
    const ModemEntry FEntry;
    const Timeout FReplyTimeout;
    std::stop_token FStop;

    QByteArrayList FModulations;
    /// The last line that was no result code.
    QByteArray FInformation;
    bool FFrameComing = false;
    /// A command has not had its last reply.
    bool FBusy = false;
};

} // namespace telvo::dialer
