#pragma once

#include <QString>

namespace telvo::dialer {

enum class FaxStatus {
    InitModem = 4801,
    Dialing = 4802,
    SendPage = 4804, ///< comes with the bytes sent
    SendPageStatus = 4805,
    PageError = 4806,
    PageOk = 4807,
    SessionParams = 4840, ///< the two machines have agreed on how to send
    GotRemoteId = 4841,
    Cancel = 4842,
    Finished = 4843
};

enum class FaxError {
    None = 0,
    Cancelled = 1,
    Line,
    Modem,
    Image,
    NoReceiver,
    NoResponse,
    Disconnected,
    Training,
    PageRefused,
    Busy = 8064,
    NoDialTone = 8067,
    NoAnswer = 8074
};

QString FaxErrorText(FaxError error);

/// Ends a transmission from wherever it stands.
struct FaxFailure {
    FaxError error;
};

} // namespace telvo::dialer
