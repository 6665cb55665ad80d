#include "manager/link/port/port_monitor.h"

#include "platform/messages/message_window.h"

#include <cmath>
#include <utility>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds RatePeriod = 2s;
constexpr int BitsPerByte = 10;

/// They follow WM_STAT_TPS, in this order.
constexpr MessageNumber WholeStatistics[] = {
    WM_STAT_NORMAL_QUEUE, WM_STAT_BACKGROUND_QUEUE, WM_STAT_HIGH_QUEUE, WM_STAT_HANDLED,      WM_STAT_UNHANDLED,
    WM_STAT_BAD_CRCS,     WM_STAT_DROPPED,          WM_STAT_NO_REPLIES, WM_STAT_PACKETS_SENT, WM_STAT_PACKETS_RECEIVED,
    WM_STAT_BYTES_SENT,   WM_STAT_BYTES_RECEIVED,   WM_STAT_BPS,        WM_STAT_EXCEPTIONS};

std::size_t SlotOf(MessageNumber statistic)
{
    return statistic - StatisticMessages.first;
}

} // namespace

void TPortMonitor::SetWindows(WindowHandle mainWindow, WindowHandle statusWindow)
{
    FMainWindow = mainWindow;
    FStatusWindow = statusWindow;
}

void TPortMonitor::ReportOpen(bool open) const
{
    PostTo(FMainWindow, {open ? WM_PORT_OPENED : WM_PORT_CLOSED, 0, FPortIndex + 1});
}

void TPortMonitor::ReportError(PortError error, MessageParam detail) const
{
    PostTo(FMainWindow, {WM_PORT_ERROR, PortErrorParam{FPortIndex + 1, error}.Pack(), detail});
}

void TPortMonitor::Snoop(MessageNumber number, MessageParam value) const
{
    if (FSnooping)
        PostTo(FStatusWindow, {number, FPortIndex, value});
}

void TPortMonitor::SnoopBytes(MessageNumber number, QByteArrayView bytes) const
{
    for (const char byte : bytes)
        Snoop(number, static_cast<std::uint8_t>(byte));
}

void TPortMonitor::ResetStatistics()
{
    FCurrent = {};
    FPosted.reset();
    FRateBase = {};
}

std::chrono::milliseconds TPortMonitor::UpdateRates()
{
    const std::chrono::milliseconds elapsed = Clock::Since(FRateBase.time);
    if (elapsed < RatePeriod)
        return RatePeriod - elapsed;

    // Whole minutes pass only while no session is attached, and would thin out the first rates of the next.
    const std::chrono::milliseconds counted = elapsed % 1min;
    const double seconds = std::chrono::duration<double>(counted > 0ms ? counted : RatePeriod).count();
    const Traffic now{.replies = ValueOf(WM_STAT_PACKETS_RECEIVED),
                      .bytes = ValueOf(WM_STAT_BYTES_RECEIVED) + ValueOf(WM_STAT_BYTES_SENT)};
    FCurrent.repliesPerSecond = static_cast<float>((now.replies - FRateBase.replies) / seconds);
    Note(WM_STAT_BPS, std::lrint((now.bytes - FRateBase.bytes) * BitsPerByte / seconds));
    FRateBase = now;
    return RatePeriod;
}

void TPortMonitor::PostStatistics()
{
    if (std::exchange(FPostAll, false))
        FPosted.reset();
    else if (!FStatisticsOn)
        return;

    if (!FPosted || FPosted->repliesPerSecond != FCurrent.repliesPerSecond)
        PostTo(FStatusWindow, {WM_STAT_TPS, FPortIndex, 0, FCurrent.repliesPerSecond});
    for (const MessageNumber statistic : WholeStatistics) {
        if (!FPosted || FPosted->values[SlotOf(statistic)] != ValueOf(statistic))
            PostTo(FStatusWindow, {statistic, FPortIndex, ValueOf(statistic)});
    }
    FPosted = FCurrent;
}

MessageParam& TPortMonitor::ValueOf(MessageNumber statistic)
{
    return FCurrent.values.at(SlotOf(statistic));
}

} // namespace telvo::manager
