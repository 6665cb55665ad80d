#include "manager/services/logs/core/data_log.h"

#include "manager/base/core/conversions.h"
#include "platform/core/bytes.h"

#include <algorithm>
#include <cmath>

namespace telvo::manager {

namespace {

constexpr qsizetype FieldSize = 4;

constexpr std::pair<float, float> NewerVersions[] = {
    {4.289F, 4.991F}, {5.399F, 5.991F}, {5.999F, 7.991F}, {8.289F, 8.991F}, {9.399F, 9.991F}};

double Rounded(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return decimals > 0 && std::isfinite(value * scale) ? std::nearbyint(value * scale) / scale : value;
}

} // namespace

bool HasNewerLogLayout(float commRomVersion)
{
    return std::ranges::any_of(NewerVersions, [&](const auto& range) {
        return range.first <= commRomVersion && commRomVersion <= range.second;
    });
}

qsizetype ValidPackets(const QByteArray& status, qsizetype packets)
{
    if (status.size() < 3 || status[0] != 0)
        return packets;
    return std::min<qsizetype>(ReadBigEndian<std::uint16_t>(status, 1) + 1, packets);
}

qsizetype RecordSize(qsizetype points)
{
    return (points + 1) * FieldSize;
}

std::vector<DataLogRecord> DecodeDataLog(const QByteArray& stream, qsizetype points, int decimals)
{
    std::vector<DataLogRecord> records;
    for (qsizetype offset = 0; offset + FieldSize <= stream.size(); offset += FieldSize) {
        if (offset % RecordSize(points) == 0)
            records.push_back({UnitSecondsToDateTime(ReadBigEndian<std::uint32_t>(stream, offset))});
        else
            records.back().values.push_back(Rounded(ReadBigEndian<float>(stream, offset), decimals));
    }
    return records;
}

} // namespace telvo::manager
