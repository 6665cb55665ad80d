#pragma once

#include "common/status/log/status_log.h"
#include "platform/messages/message.h"

#include <QString>

#include <chrono>

namespace telvo::mimic {

/// The main window's own messages.
inline constexpr MessageNumber MSG_REFRESH_INSPECTOR = 1025;
inline constexpr MessageNumber MSG_SET_IDLE = 1026;
inline constexpr MessageNumber MSG_RECREATE_ACTIVEX = 1027;

/// The section [Mimicrun] of the suite's settings.
struct Settings {
    bool logStatus = false;
    bool displayStatus = false;
    /// The mode of the next screen, and of the design/run switch.
    bool designing = true;
    bool advancedProps = false;
    QString dataDir;
    /// The step of a wait for a unit, and the pause after opening or closing its table.
    std::chrono::milliseconds timeSlice{1000};
};

/// The program as components see it: its flags, its log, and its ways of telling the operator. The main window is
/// the real one; this base tells nobody. The newest host that lives is `Host()`.
class THost {
public:
    THost();
    virtual ~THost();
    THost(const THost&) = delete;
    THost& operator=(const THost&) = delete;

    Settings Options;
    bool ServerConnected = false;
    /// How many screen scripts are running now.
    int RunningScripts = 0;
    TStatusLog Log{{.stamp = LogStamp::DateTimeFirst}};

    void WriteLog(const QString& text, LogTo to = LogTo::FileAndWindow) { Log.Write(text, to); }
    /// Shows a text in the status bar's first panel, and logs it unless it is empty.
    void SetStatusText(const QString& text);
    /// Empties that panel if it still shows `text`.
    void ClearStatusText(const QString& text);
    const QString& StatusText() const { return FStatusText; }

    /// Where the library's messages and the `MSG_` ones go.
    virtual WindowHandle MainWindow() const { return NoWindow; }
    /// Whether some unit of the running screen is online.
    virtual bool IsAnyUnitOnline() const { return false; }
    /// Whether the start of a screen's live update is in progress.
    virtual bool IsLiveUpdateStarting() const { return false; }
    virtual void Beep() {}
    /// Both wait for the operator, and pump messages meanwhile.
    virtual void ShowMessage(const QString& /*text*/) {}
    virtual bool Confirm(const QString& /*question*/) { return false; }
    /// A beep and a message.
    void Complain(const QString& text);
    /// For an exception that nobody nearer could deal with.
    virtual void HandleException(const QString& className, const QString& message);

protected:
    virtual void StatusTextChanged() {}

private:
    THost* FPrevious;
    QString FStatusText;
};

THost& Host();

/// While one lives, the main window shows that the program is busy.
class TBusy {
public:
    TBusy();
    ~TBusy();
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;
};

} // namespace telvo::mimic
