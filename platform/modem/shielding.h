#pragma once

// Voice and fax data travel between program and modem with DLE ahead of every code that is not data.

#include <QByteArray>

namespace telvo {

inline constexpr char Dle = 0x10;
inline constexpr char Etx = 0x03;

/// The data with each DLE doubled, and DLE ETX to end them.
inline QByteArray Shielded(QByteArray data)
{
    return data.replace(Dle, QByteArray(2, Dle)) + Dle + Etx;
}

} // namespace telvo
