#include "kits/siren/call_blocks.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <limits>

namespace telvo::dialer {
namespace {

using namespace std::chrono_literals;
using std::chrono::hours;
using std::chrono::milliseconds;

// A block holds both of its ends, so each one ends on the last millisecond before the next begins: at an hour that
// divides two periods only the later one's zone may be called.
constexpr milliseconds LastMomentBefore(milliseconds next)
{
    return next - 1ms;
}

/// Where a period register keeps the two bits of each weekday, from Sunday to Saturday.
constexpr std::array DayShifts = {4, 2, 0, 14, 12, 10, 6};
constexpr int CellMask = 3;

hours HourOr(int hour, hours fallback)
{
    return hour >= 0 && hour <= 24 ? hours(hour) : fallback;
}

} // namespace

CallBlocks BuildCallZonesList(int dayStart, int dayEnd, std::uint16_t morningPeriods, std::uint16_t afternoonPeriods,
                              std::uint16_t nightPeriods)
{
    const hours start = HourOr(dayStart, 8h);
    const std::array<milliseconds, 4> bounds = {0h, start, std::max(start, HourOr(dayEnd, 17h)), 24h};
    const std::array periods = {morningPeriods, afternoonPeriods, nightPeriods};

    CallBlocks blocks;
    for (int day = 1; const int shift : DayShifts) {
        for (std::size_t i = 0; i < periods.size(); ++i) {
            const ZoneSet zone = ZoneBit(1 + (periods[i] >> shift & CellMask));
            if (bounds[i] < bounds[i + 1])
                blocks.push_back({zone, day, bounds[i], LastMomentBefore(bounds[i + 1])});
        }
        ++day;
    }
    return blocks;
}

QString EncodeCallBlocks(const CallBlocks& blocks)
{
    QStringList texts;
    for (const CallBlock& block : blocks)
        texts +=
            QString("%1,%2,%3,%4").arg(int{block.zones}).arg(block.day).arg(block.start.count()).arg(block.end.count());
    return texts.join(';');
}

std::optional<CallBlocks> DecodeCallBlocks(const QString& text)
{
    const QRegularExpression form(R"(^(\d{1,3}),([1-7]),(\d{1,8}),(\d{1,8})$)");
    CallBlocks blocks;
    for (const QString& part : text.split(';', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = form.match(part);
        const auto field = [&](int number) { return match.captured(number).toInt(); };
        if (!match.hasMatch() || field(1) > std::numeric_limits<ZoneSet>::max())
            return std::nullopt;
        blocks.push_back({static_cast<ZoneSet>(field(1)), field(2), milliseconds(field(3)), milliseconds(field(4))});
    }
    return blocks;
}

} // namespace telvo::dialer
