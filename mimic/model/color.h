#pragma once

#include <QColor>

#include <cstdint>
#include <span>

namespace telvo::mimic {

/// A colour as screens store it: 0x00BBGGRR, or with the top bit set the number of a desktop colour.
enum class TColor : std::int32_t {};

inline constexpr TColor clBlack{0x000000};
inline constexpr TColor clMaroon{0x000080};
inline constexpr TColor clGreen{0x008000};
inline constexpr TColor clOlive{0x008080};
inline constexpr TColor clNavy{0x800000};
inline constexpr TColor clPurple{0x800080};
inline constexpr TColor clTeal{0x808000};
inline constexpr TColor clGray{0x808080};
inline constexpr TColor clSilver{0xC0C0C0};
inline constexpr TColor clRed{0x0000FF};
inline constexpr TColor clLime{0x00FF00};
inline constexpr TColor clYellow{0x00FFFF};
inline constexpr TColor clBlue{0xFF0000};
inline constexpr TColor clFuchsia{0xFF00FF};
inline constexpr TColor clAqua{0xFFFF00};
inline constexpr TColor clWhite{0xFFFFFF};
inline constexpr TColor clWindowText{INT32_MIN + 8};
inline constexpr TColor clBtnFace{INT32_MIN + 15};

/// A number that is stored and shown by its name.
struct NamedNumber {
    const char* name;
    std::int32_t number;
};

/// Every colour that has a name: the sixteen plain ones first.
std::span<const NamedNumber> ColorNames();

/// Desktop colours are fixed here, so that a screen looks the same on every desk.
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

} // namespace telvo::mimic
