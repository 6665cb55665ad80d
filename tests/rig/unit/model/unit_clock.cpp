#include "tests/rig/unit/model/unit_clock.h"

#include "tests/rig/unit/model/addresses.h"

#include <QDateTime>

namespace telvo::rig {
namespace {

using namespace std::chrono_literals;

QDateTime Epoch()
{
    return QDate(1998, 1, 1).startOfDay(Qt::UTC);
}

} // namespace

std::uint32_t TUnitClock::Now() const
{
    return FMemory.Long(at::RealTimeClock);
}

void TUnitClock::Set(std::uint32_t seconds)
{
    FMemory.SetLong(at::RealTimeClock, seconds);
    const QDate date = Epoch().addSecs(seconds).date();
    const QTime time = Epoch().addSecs(seconds).time();
    int address = at::Calendar;
    for (const int field : {date.month(), date.day(), date.year(), time.hour(), time.minute(), time.second()}) {
        FMemory.SetWord(address, field);
        address += 2;
    }
    FMemory.SetWord(at::DayOfWeek, date.dayOfWeek() % 7 + 1);
}

void TUnitClock::SetToLocalTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    Set(static_cast<std::uint32_t>(Epoch().secsTo(now) + now.offsetFromUtc()));
}

void TUnitClock::Tick(std::chrono::milliseconds elapsed)
{
    if (!FRunning)
        return;
    FFraction += elapsed;
    Set(Now() + static_cast<std::uint32_t>(FFraction / 1s));
    FFraction %= 1s;
}

std::uint32_t TUnitClock::Stamp()
{
    if (!FRunning)
        Set(Now() + 1);
    return Now();
}

} // namespace telvo::rig
