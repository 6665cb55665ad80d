#pragma once

#include <QByteArray>

#include <bit>
#include <cstdint>
#include <initializer_list>

namespace telvo::rig {

/// Beyond the end there are zeros.
inline int ByteAt(QByteArrayView bytes, qsizetype offset)
{
    return offset < bytes.size() ? static_cast<std::uint8_t>(bytes[offset]) : 0;
}

inline int WordAt(QByteArrayView bytes, qsizetype offset)
{
    return ByteAt(bytes, offset) << 8 | ByteAt(bytes, offset + 1);
}

inline std::uint32_t LongAt(QByteArrayView bytes, qsizetype offset)
{
    return static_cast<std::uint32_t>(WordAt(bytes, offset)) << 16 | WordAt(bytes, offset + 2);
}

inline QByteArray AsBytes(std::initializer_list<qsizetype> values)
{
    QByteArray bytes;
    for (const qsizetype value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

inline QByteArray AsWord(int value)
{
    return AsBytes({value >> 8, value});
}

inline QByteArray AsLong(std::uint32_t value)
{
    return AsBytes({value >> 24, value >> 16, value >> 8, value});
}

inline QByteArray AsFloat(float value)
{
    return AsLong(std::bit_cast<std::uint32_t>(value));
}

} // namespace telvo::rig
