#pragma once

#include "manager/base/core/private_messages.h"
#include "platform/core/clock.h"

#include <QByteArrayView>

#include <array>
#include <atomic>
#include <optional>

namespace telvo::manager {

/// Keeps a port's statistics, and tells the main window and the port status window what happens on the port.
/// For the port thread, unless said otherwise. A statistic is named by the WM_STAT_ message that reports it.
class TPortMonitor {
public:
    // These five are for any thread.
    void SetWindows(WindowHandle mainWindow, WindowHandle statusWindow);
    void SetPortIndex(int portIndex) { FPortIndex = portIndex; }
    void ReportOpen(bool open) const;
    void ReportError(PortError error, MessageParam detail = 0) const;
    Instant LastAnswer() const { return FLastAnswer; }

    void NoteAnswer() { FLastAnswer = Clock::Now(); }

    void SetSnooping(bool on) { FSnooping = on; }
    /// Passes a message on to the snooper, when that is on.
    void Snoop(MessageNumber number, MessageParam value) const;
    void SnoopBytes(MessageNumber number, QByteArrayView bytes) const;

    void Count(MessageNumber statistic, MessageParam amount = 1) { ValueOf(statistic) += amount; }
    void Note(MessageNumber statistic, MessageParam value) { ValueOf(statistic) = value; }
    void ResetStatistics();
    /// Computes the two rates when they are due, and gives the time until they next are.
    std::chrono::milliseconds UpdateRates();

    void SetStatisticsOn(bool on) { FStatisticsOn = on; }
    /// Has the next `PostStatistics` post them all, even while statistics are off.
    void PostAllNext() { FPostAll = true; }
    /// Posts those that have changed.
    void PostStatistics();

private:
    struct Statistics {
        std::array<MessageParam, StatisticMessages.last - StatisticMessages.first + 1> values{};
        float repliesPerSecond = 0;
    };
    struct Traffic {
        Instant time = Clock::Now();
        MessageParam replies = 0;
        MessageParam bytes = 0;
    };

    MessageParam& ValueOf(MessageNumber statistic);

    std::atomic<WindowHandle> FMainWindow = NoWindow;
    std::atomic<WindowHandle> FStatusWindow = NoWindow;
    std::atomic<int> FPortIndex = 0;
    std::atomic<Instant> FLastAnswer = Instant();
    bool FSnooping = false;
    bool FStatisticsOn = false;
    bool FPostAll = false;
    Statistics FCurrent;
    /// Nothing after a reset.
    std::optional<Statistics> FPosted;
    Traffic FRateBase;
};

} // namespace telvo::manager
