#pragma once

#include "platform/modem/modem_entry.h"

#include <QByteArrayList>
#include <QString>

#include <optional>
#include <vector>

namespace telvo {

/// The numbers are those of the manager's log.
enum class ModemEvent {
    Ok,
    Connect,
    Busy,
    Voice,
    NoCarrier,
    NoDialTone,
    Error,
    GotLineSpeed, ///< the value is in bits a second
    GotErrorCorrection,
    GotDataCompression,
    CommandTimeout,
    DialTimeout,
    AnswerTimeout,
    DialCount,   ///< the value is the seconds spent dialling
    AnswerCount, ///< the value is the seconds spent answering
    Ring,        ///< the value counts the rings of this call
    IsConnected, ///< the line is now the caller's
    ConnectFailed,
    CommandProcessed
};

/// "No Dial Tone", "Got Line Speed", ...
QString ModemEventName(ModemEvent event);

struct ModemReport {
    ModemEvent event;
    int value = 0;

    bool operator==(const ModemReport&) const = default;
};

/// The bytes of a command, cut at each pause. "^" and a letter is that control character.
QByteArrayList EncodeModemCommand(const QString& command);

/// The digits, dial modifiers and punctuation of `number`, so that it can never add a command.
QString DialableNumber(const QString& number);

/// Which of the entry's replies `line` is, if any.
std::optional<ModemEvent> RecogniseReply(const ModemEntry& entry, const QString& line);

/// The speed, error correction and compression that a line such as "CONNECT 9600/ARQ" tells of.
std::vector<ModemReport> ConnectionFeatures(const ModemEntry& entry, const QString& line);

} // namespace telvo
