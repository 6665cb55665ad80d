#pragma once

#include "platform/core/result.h"

#include <QString>

#include <chrono>

namespace telvo::dialer {

/// The bits of `TPortParams::portType`.
enum PortType { VoicePort = 1, FaxPort = 2, EmailPort = 4, DataPort = 8, AllPortTypes = 15 };

enum class EmailConnect { Dialup, Lan };

/// [DialPort1]. The commands are in the modem's notation: "^M" is a carriage return and "~" a pause.
struct TPortParams {
    int portType = AllPortTypes;
    std::chrono::seconds connectTimeout{60};
    std::chrono::seconds connectedTimeout{60};
    std::chrono::seconds modemTimeout{2};
    int comPort = 0; ///< 0 for none
    int comBaud = 38400;

    QString initCmd = "AT&F&K3^M";
    QString voiceCmd = "AT+FCLASS=8";
    QString dialCmd = "ATDT";
    QString dialCancelCmd = "^M";
    QString hangupCmd = "+++~~~ATH0^M";
    QString spkrMicCmd = "AT+VLS=6";
    QString answerCmd = "ATA^M";

    QString busyMsg = "BUSY";
    QString connectMsg = "CONNECT";
    QString noCarrierMsg = "NO CARRIER";
    QString noDialtoneMsg = "NO DIALTONE";
    QString errorMsg = "ERROR";
    QString voiceMsg = "VOICE";
    QString ringMsg = "RING";

    QString emailHost = "mail.example.com";
    QString emailFromAddr = "alarms@example.com";
    QString emailUserId = "youruserid";

    /// Whether the port is of any of these types.
    bool Serves(int types) const { return (portType & types) != 0; }
    bool operator==(const TPortParams&) const = default;
};

struct DialerSettings {
    bool comTracing = false;
    bool comLogging = false;
    bool log = false;
    int wavVolume = 5;
    /// The manager's to write.
    QString libPath;
    QString rasPhoneBookEntry;
    EmailConnect emailConnect = EmailConnect::Lan;
    TPortParams port;
};

/// A number outside its range gives the default.
Result<DialerSettings> ReadDialerSettings();
Result<> WriteDialerSettings(const DialerSettings& settings);

} // namespace telvo::dialer
