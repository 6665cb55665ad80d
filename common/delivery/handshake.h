#pragma once

#include "platform/core/result.h"

#include <QString>

/// "linkdial.ini": the delivery client's settings, and the keys through which it answers the manager.
namespace telvo {

enum class ConnectType { PhoneBook = 0, Number = 1, AlwaysOn = 2, None = 3 };

enum class TClientState { csNone, csStarted, csFinished, csNetConnected, csFTPConnected, csSMTPConnected };

enum class DeliveryResult { NotSet, Delivered, Failed };

struct DeliveryOutcome {
    TClientState state = TClientState::csNone;
    DeliveryResult result = DeliveryResult::NotSet;
    QString statusMsg;
};

/// What became of an FTP job's files. Each item is followed by a blank.
struct UploadReport {
    QString filesSent;
    QString filesNotFound;
    QString filesCurrent;
    QString localDateTime;
    QString hostDateTime;
};

QString HandshakePath();

/// For the manager, before it starts the client: writes `state` and clears the last result.
Result<> ResetHandshake(TClientState state);

/// For the manager. The result counts only once the state is `csFinished`.
DeliveryOutcome ReadDeliveryOutcome();

/// For the client, once, as it ends.
Result<> WriteClientResults(const DeliveryOutcome& outcome, const UploadReport& report);

} // namespace telvo
