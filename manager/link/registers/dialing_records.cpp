#include "manager/link/registers/dialing_records.h"

namespace telvo::manager {
namespace {

constexpr int ZoneMask = 3;
constexpr int UnusedPeriodBits = 0x0300;

/// The low byte holds Saturday to Tuesday and the high one Wednesday to Friday, each from its top bits down.
int ZoneShift(std::chrono::weekday day)
{
    constexpr std::array fromSunday{4, 2, 0, 14, 12, 10, 6};
    return fromSunday.at(day.c_encoding());
}

std::uint8_t BitOf(std::size_t destination)
{
    return 0x80 >> destination % 8;
}

} // namespace

const QStringList& DialTypeTexts()
{
    static const QStringList texts{"Fax", "Voice", "E-Mail", "Pager", "Alpha", "Modem"};
    return texts;
}

const QStringList& CallModeTexts()
{
    static const QStringList texts{"Disabled", "Until Ack.", "Inform"};
    return texts;
}

const QStringList& AlarmTypeTexts()
{
    static const QStringList texts{"N.O. or Bit=0", "N.C. or Bit=1", "Limit"};
    return texts;
}

const QStringList& DialMethodTexts()
{
    static const QStringList texts{"Pulse", "Tone"};
    return texts;
}

const QStringList& PageSpeedTexts()
{
    static const QStringList texts{"300", "1200", "2400"};
    return texts;
}

CallList UnpackCallList(ByteSpan bytes)
{
    CallList list;
    for (std::size_t destination = 0; destination < list.size() && destination / 8 < bytes.size(); ++destination)
        list[destination] = bytes[destination / 8] & BitOf(destination);
    return list;
}

Bytes PackCallList(const CallList& list)
{
    Bytes bytes(list.size() / 8);
    for (std::size_t destination = 0; destination < list.size(); ++destination) {
        if (list[destination])
            bytes[destination / 8] |= BitOf(destination);
    }
    return bytes;
}

int ZoneOf(std::uint16_t periods, std::chrono::weekday day)
{
    return periods >> ZoneShift(day) & ZoneMask;
}

std::uint16_t WithZone(std::uint16_t periods, std::chrono::weekday day, int zone)
{
    const int others = periods & ~(ZoneMask << ZoneShift(day)) & ~UnusedPeriodBits;
    return static_cast<std::uint16_t>(others | (zone & ZoneMask) << ZoneShift(day));
}

} // namespace telvo::manager
