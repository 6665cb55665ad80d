#include "manager/screens/variables/ladder_entry.h"

#include "platform/core/bytes.h"

namespace telvo::manager {
namespace {

template <typename Number>
LadderEntry Unpack(const Bytes& bytes)
{
    return {bytes.at(0), bytes.at(1), ReadBigEndian<Number>(bytes, 2), ReadBigEndian<Number>(bytes, 4)};
}

} // namespace

LadderEntry LadderEntry::OfTimer(const Bytes& bytes)
{
    return Unpack<std::uint16_t>(bytes);
}

LadderEntry LadderEntry::OfCounter(const Bytes& bytes)
{
    return Unpack<std::int16_t>(bytes);
}

Bytes LadderEntry::Pack() const
{
    Bytes bytes{reserved, flags};
    AppendBigEndian<std::uint16_t>(bytes, static_cast<std::uint16_t>(preset));
    AppendBigEndian<std::uint16_t>(bytes, static_cast<std::uint16_t>(value));
    return bytes;
}

} // namespace telvo::manager
