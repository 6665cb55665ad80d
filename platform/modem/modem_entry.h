#pragma once

#include "platform/core/result.h"

#include <QString>

#include <vector>

namespace telvo {

/// How to speak to one type of modem. In commands "^M" is a carriage return and "~" a pause of half a second.
struct ModemEntry {
    static constexpr int MaxNameLength = 31;
    static constexpr int MaxCommandLength = 255;
    /// As `hangupCmd`: hang up by dropping DTR.
    static constexpr auto DropDtr = "DTR";

    QString name;
    /// The operator's setup string: commands separated by "|". It goes first, as it may reset the modem.
    QString configCmd;
    QString initCmd = "ATZ^M";
    QString dialCmd = "ATDT";
    QString dialCancelCmd = "^M";
    QString hangupCmd = "+++~~~ATH0^M";
    QString answerCmd = "ATA^M";

    QString okMsg = "OK";
    QString connectMsg = "CONNECT";
    QString busyMsg = "BUSY";
    QString voiceMsg = "VOICE";
    QString noCarrierMsg = "NO CARRIER";
    QString noDialtoneMsg = "NO DIALTONE";
    QString errorMsg = "ERROR";
    QString ringMsg = "RING";

    /// For the record only: the line keeps the speed that its owner gave it.
    int defaultBaud = 19200;

    bool operator==(const ModemEntry&) const = default;
};

inline constexpr auto DefaultModemName = "Default";

/// `base` with the name, commands and speed of the entry "Default".
ModemEntry DefaultModemEntry(ModemEntry base = {});

/// The entries of "modems.ini" in the program folder. Until that file is first written it holds just "Default".
Result<std::vector<ModemEntry>> LoadModemEntries();
/// The entry of that name, whatever the case; null when there is none.
const ModemEntry* FindModemEntry(const std::vector<ModemEntry>& entries, const QString& name);
/// Adds an entry, or replaces the one of the same name.
Result<> SaveModemEntry(const ModemEntry& entry);
/// "Default" is never deleted.
Result<> DeleteModemEntry(const QString& name);

} // namespace telvo
