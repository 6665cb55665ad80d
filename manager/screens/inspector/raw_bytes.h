#pragma once

// A register's bytes as the inspector shows and takes them.

#include "manager/link/registers/register.h"

#include <optional>

namespace telvo::manager {

/// Whether the register holds a password or a code, which is never shown.
bool IsSecretRegister(int index);

/// "00 01 2C " with a blank after each byte. The bytes of a secret read "**".
QString RawBytesText(const TRegClass& item, const Bytes& bytes);
/// Nothing unless the text is `length` pairs of hexadecimal digits with single blanks between them.
std::optional<Bytes> ParseRawBytes(const QString& text, int length);

} // namespace telvo::manager
