// A real program for the tests to run in another locale, zone or time.

#include "platform/core/clock.h"
#include "platform/core/date_text.h"
#include "platform/core/number_text.h"
#include "platform/core/timer.h"

#include <QCoreApplication>

#include <cstdio>

using namespace std::chrono_literals;
using namespace telvo;

namespace {

void Print(const QString& line)
{
    std::puts(qPrintable(line));
}

void PrintFormats()
{
    std::printf("%.1f\n", 0.5);
    Print(FormatText("%f %n %g", 1234.5, 1234.5, 1234.5));
    Print(FormatPicture(u"0.00##", ParseFloat(u"2.125").value_or(0)));
    Print(ParseFloat(u"2,125") ? "comma taken" : "comma refused");

    // Central Europe has no 02:30 on this day.
    const DateTime skipped = ParseDateTime(u"3/31/2024 1:30 AM").value() + 1h;
    Print(LongDateText(skipped) + ' ' + LongTimeText(skipped));
    Print(QString::number(skipped.ToUnitTime()));
    Print(DateTime::FromUnitTime(skipped.ToUnitTime()).ToIso());
    Print(skipped.ToQDateTime().toString("HH:mm"));
}

void WaitEveryWay()
{
    const Instant start = Clock::Now();
    Print(Clock::WallTime().ToIso());

    Clock::Sleep(10min);

    std::mutex mutex;
    std::condition_variable condition;
    std::unique_lock lock(mutex);
    Clock::WaitUntil(condition, lock, Clock::After(10min), [] { return false; });

    Timer::SingleShot(10min, QCoreApplication::instance(), QCoreApplication::quit);
    QCoreApplication::exec();

    Print(Clock::WallTime().ToIso());
    Print(QString::number(Clock::Since(start).count()));
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    if (QCoreApplication::arguments().contains("wait"))
        WaitEveryWay();
    else
        PrintFormats();
}
