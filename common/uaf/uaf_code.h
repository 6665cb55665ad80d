#pragma once

#include "common/uaf/uaf_address.h"

#include <QStringView>

#include <cstdint>

// The 32-bit form in which a unit stores an address: the category in bits 28..31, the first number in
// bits 12..27 and the second in bits 4..11. The low four bits mean nothing.

namespace telvo {

/// The only code that is invalid: those of the sources G, A and D are negative too.
inline constexpr std::int32_t InvalidUafCode = -1;

/// Numbers are cut to their fields.
std::int32_t UafCodeOf(const UafAddress& address);

/// The source is the code's category even where no such source exists.
UafAddress UafAddressOf(std::int32_t code);

/// The code of a text, or `InvalidUafCode`. This is the manager's lax reading, which checks no limits:
/// any character may follow the letter, a first number that is none gives 0xFFFF, and the second number
/// of a ladder variable is always 0. `ParseUaf` is the strict one.
std::int32_t StrToUafCode(QStringView text);

} // namespace telvo
