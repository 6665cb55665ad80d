#pragma once

#include <cstdint>

namespace telvo::mimic::stream {

inline constexpr std::uint8_t ResourceMarker = 0xFF;
inline constexpr std::uint16_t ResourceType = 10;
inline constexpr std::uint16_t MemoryFlags = 0x1030;
inline constexpr int LongestResourceName = 63;
inline constexpr char Signature[] = "TPF0";

/// An object may begin with this plus its flags.
inline constexpr std::uint8_t PrefixMask = 0xF0;
inline constexpr std::uint8_t PrefixHasPosition = 0x02;

/// An 80-bit float is a 64-bit mantissa with its leading bit, then a 15-bit exponent and the sign.
inline constexpr int ExtendedBias = 16383;
inline constexpr int ExtendedMantissaBits = 64;
inline constexpr std::uint16_t ExtendedExponentMask = 0x7FFF;
inline constexpr std::uint16_t ExtendedSign = 0x8000;

enum class Type : std::uint8_t {
    End,
    List,
    Int8,
    Int16,
    Int32,
    Extended,
    String,
    Identifier,
    False,
    True,
    Binary,
    Set,
    LongString,
    Nil,
    Collection,
    Single,
    Currency,
    Date,
    WideString,
};

} // namespace telvo::mimic::stream
