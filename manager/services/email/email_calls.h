#pragma once

#include "manager/services/email/email_call.h"

#include <QObject>

namespace telvo::manager {

class TdmInternetControl;
class TLines;

/// The address list of a header "TO: ann bob" and its CR; empty for any other header.
QString RecipientsOf(const QString& header);

/// Takes the calls in which devices hand over e-mail, and queues each mail for delivery. For the main thread.
class TdmVedaz : public QObject {
    Q_OBJECT

public:
    TdmVedaz(TLines& lines, TdmInternetControl& delivery) : FLines(lines), FDelivery(delivery) {}

    /// For a port whose modem has answered. False when the caller does not log on, and the call is left standing; a
    /// call that ends before or while it is taken is hung up, and is handled. Pumps messages. Throws, after hanging
    /// up, when a job file cannot be written.
    bool HandleVedaz(int portIndex);

    bool IsBusy() const { return !FCalls.isEmpty(); }
    /// Ends every call that is being handled.
    void Abort();

signals:
    /// The last of the aborted calls is over.
    void Aborted();

private:
    bool Converse(int portIndex);
    bool QueueMail(const QString& prefix, const RelayedMail& mail);
    void EndCall();

    TLines& FLines;
    TdmInternetControl& FDelivery;
    /// Their ports. A second one can answer inside the waits of the first.
    QList<int> FCalls;
    bool FAborted = false;
};

} // namespace telvo::manager
