#pragma once

#include "dialer/fax/fax_codes.h"
#include "platform/core/hand_over.h"
#include "platform/modem/modem_entry.h"
#include "platform/serial/serial_line.h"

#include <QObject>

#include <chrono>
#include <thread>

namespace telvo::dialer {

struct FaxJob {
    QString imageFile;
    QString number;
    ModemEntry modem;
    std::chrono::milliseconds replyTimeout{};
};

/// Dials once and sends one page by T.30. It has a thread, because the protocol's pauses cannot wait for a busy
/// event loop, and nobody else may use the open line from `Start` until `Finished` or its end.
class TFaxSender : public QObject {
    Q_OBJECT

public:
    explicit TFaxSender(TSerialLine& line) : FLine(line) {}
    /// Cancels a running transmission, and blocks for the moment that hanging up takes.
    ~TFaxSender() override = default;

    void Start(FaxJob job);

signals:
    // These are sent from the sender's thread by way of its own, where they arrive. None comes after it is gone.
    void StatusChanged(telvo::dialer::FaxStatus status, qsizetype bytesSent);
    /// After the hang-up.
    void Finished(telvo::dialer::FaxError error);

private:
    TSerialLine& FLine;
    /// Outlives the thread.
    THandOver FHandOver{this};
    std::jthread FThread;
};

} // namespace telvo::dialer
