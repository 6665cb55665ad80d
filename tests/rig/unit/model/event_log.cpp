#include "tests/rig/unit/model/event_log.h"

#include "tests/rig/unit/model/addresses.h"
#include "tests/rig/unit/model/big_endian.h"
#include "tests/rig/unit/model/uploads.h"

#include <stdexcept>

namespace telvo::rig {
namespace {

constexpr int EntrySize = 6;
constexpr int Capacity = 1000 * EntrySize;
constexpr int FirstPacketFile = 13;
constexpr int LaterPacketsFile = 5;

} // namespace

void TEventLog::Append(EventCode code, int subCode)
{
    AppendEntries(AsLong(FClock.Stamp()) + AsBytes({static_cast<int>(code), subCode}));
}

void TEventLog::AppendEntries(const QByteArray& entries)
{
    if (entries.size() % EntrySize != 0)
        throw std::invalid_argument("an event has six bytes");
    FEntries = (FEntries + entries).right(Capacity);
}

std::optional<QByteArray> TEventLog::Read(int file, int record, int size) const
{
    if (file != (record == 0 ? FirstPacketFile : LaterPacketsFile) || record * PacketSize + size > Capacity)
        return std::nullopt;
    return PacketOf(FEntries, record, size);
}

} // namespace telvo::rig
