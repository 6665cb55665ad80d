#pragma once

#include "platform/core/result.h"

#include <QByteArray>
#include <QString>

namespace telvo {

/// Scrambles a password's bytes, or unscrambles them: the call is its own inverse. The result has the
/// same length and may hold zero bytes.
///
/// The key is [Main] PasswordKey of "linkdial.ini" in the program folder, or a fixed default. This only
/// hides a password from a glance; the mode of the file that holds it is what protects it.
/// Fails only when "linkdial.ini" exists and cannot be read.
Result<QByteArray> ScramblePassword(const QByteArray& text);

/// The password in a password file; empty when there is no such file.
Result<QString> ReadPasswordFile(const QString& fileName);

/// What a password file holds for `password`, cut to 255 characters. One with a character that Windows-1252
/// lacks is refused, since it could not be read back. A caller that saves more than the password asks this first, so
/// that a refusal leaves every file as it was.
Result<QByteArray> PasswordFileContents(const QString& password);

/// Creates or replaces a password file that only its owner can read, as `PasswordFileContents` gives it.
Result<> WritePasswordFile(const QString& fileName, const QString& password);

/// `ReadPasswordFile`, after moving into the file a clear password that a key of an INI file still holds.
/// The key is erased only once the file is saved; until then its value is the password.
Result<QString> ReadPasswordSetting(const QString& fileName, const QString& iniPath, const QString& section,
                                    const QString& key);

} // namespace telvo
