#pragma once

#include "platform/core/result.h"

#include <QString>
#include <QStringList>

namespace telvo {

/// Where the system keeps dial-up networking: `[Dialup]` of telvo.ini.
struct DialupSettings {
    /// Empty when `pppd` is not installed.
    QString program;
    QString peersFolder;
    /// Where `pppd` leaves a process id file for each link.
    QString runFolder;
    /// The entry that names the modem for dialling a bare number.
    QString numberEntry;
};

DialupSettings ReadDialupSettings();

/// Fails, saying why, when this computer has no dial-up networking.
Result<> CheckDialupAvailable();

/// The names of the phone book's entries, sorted.
Result<QStringList> PhoneBookEntries();

/// The entries that are connected now, whoever dialled them.
QStringList ActiveDialupEntries();

/// The argument that marks a `pppd` as dialled by that process.
QString DialupOwnerMark(qint64 processId);

/// Hangs up what a process had dialled when it was killed. Does not wait; says whether any of it was still there.
bool HangUpDialsOf(qint64 processId);

} // namespace telvo
