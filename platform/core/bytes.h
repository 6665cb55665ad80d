#pragma once

#include "platform/core/result.h"

#include <QtEndian>

#include <cstdint>
#include <ranges>
#include <type_traits>

// Numbers in frames, registers and files. `T` is an integer type, `float` or `double`, and is always
// spelled out: `ReadBigEndian<std::uint16_t>(frame, 2)`. The bytes are any contiguous range of
// one-byte elements. Reaching outside them throws an `Exception`.

namespace telvo {

template <typename R>
concept ByteRange = std::ranges::contiguous_range<R> && sizeof(std::ranges::range_value_t<R>) == 1;

namespace detail {
template <typename T>
auto* PlaceOf(ByteRange auto& bytes, qsizetype offset)
{
    const qsizetype size = std::ranges::ssize(bytes);
    if (offset < 0 || offset > size - qsizetype{sizeof(T)})
        throw Exception(QString("No %1-byte value at offset %2 of %3 bytes").arg(sizeof(T)).arg(offset).arg(size));
    return std::ranges::data(bytes) + offset;
}
} // namespace detail

template <typename T>
T ReadBigEndian(const ByteRange auto& bytes, qsizetype offset = 0)
{
    return qFromBigEndian<T>(detail::PlaceOf<T>(bytes, offset));
}

template <typename T>
T ReadLittleEndian(const ByteRange auto& bytes, qsizetype offset = 0)
{
    return qFromLittleEndian<T>(detail::PlaceOf<T>(bytes, offset));
}

template <typename T>
void WriteBigEndian(ByteRange auto&& bytes, qsizetype offset, std::type_identity_t<T> value)
{
    qToBigEndian<T>(value, detail::PlaceOf<T>(bytes, offset));
}

template <typename T>
void WriteLittleEndian(ByteRange auto&& bytes, qsizetype offset, std::type_identity_t<T> value)
{
    qToLittleEndian<T>(value, detail::PlaceOf<T>(bytes, offset));
}

template <typename T>
void AppendBigEndian(ByteRange auto& bytes, std::type_identity_t<T> value)
{
    bytes.resize(bytes.size() + sizeof(T));
    WriteBigEndian<T>(bytes, bytes.size() - sizeof(T), value);
}

template <typename T>
void AppendLittleEndian(ByteRange auto& bytes, std::type_identity_t<T> value)
{
    bytes.resize(bytes.size() + sizeof(T));
    WriteLittleEndian<T>(bytes, bytes.size() - sizeof(T), value);
}

constexpr std::uint8_t HighByte(std::uint16_t word)
{
    return static_cast<std::uint8_t>(word >> 8);
}

constexpr std::uint8_t LowByte(std::uint16_t word)
{
    return static_cast<std::uint8_t>(word);
}

constexpr std::uint16_t WordOf(std::uint8_t high, std::uint8_t low)
{
    return static_cast<std::uint16_t>(high << 8 | low);
}

} // namespace telvo
