#include "manager/shell/core/port_errors.h"

#include "manager/base/core/status_log.h"

namespace telvo::manager {

QString CommErrorText(MessageParam code)
{
    static constexpr const char* Texts[] = {
        "buffer overrun in COMM.DRV",        "UART receiver overrun",
        "UART receiver parity error",        "UART receiver framing error",
        "transmit timeout waiting for CTS",  "transmit timeout waiting for DSR",
        "transmit timeout waiting for RLSD", "transmit queue is full",
    };
    return code >= 1 && code <= std::ssize(Texts) ? Texts[code - 1] : QString("%1 is unknown").arg(code);
}

void LogPortError(PortErrorParam report, MessageParam detail)
{
    const QString port = QString::number(report.portNumber);
    switch (report.error) {
    case PortError::RequestsLeft:
        return AddStatusMessage(4, QString("%1 transactions left in port %2 queue.").arg(detail).arg(port));
    case PortError::LineErrorSending:
        return AddStatusMessage(4, "Transmit Error on port " + port + ": " + CommErrorText(detail));
    case PortError::LineErrorReceiving:
        return AddStatusMessage(4, "Receive Error on port " + port + ": " + CommErrorText(detail));
    case PortError::BadCrc:
        return AddStatusMessage(7, "Bad CRC on port " + port);
    case PortError::NoReply:
        return AddStatusMessage(7, "No Reply to packet on port " + port);
    default:
        return AddStatusMessage(
            4, QString("Port %1: Unknown Error %2,%3").arg(port).arg(static_cast<int>(report.error)).arg(detail));
    }
}

} // namespace telvo::manager
