#pragma once

#include "common/status/log/status_log.h"
#include "ladder/editor/model/operand_entry.h"
#include "ladder/editor/model/program.h"
#include "ladder/editor/state/live_monitor.h"
#include "ladder/editor/state/settings.h"
#include "ladder/editor/state/unit_link.h"
#include "ladder/editor/state/uploader.h"
#include "platform/core/date_time.h"
#include "platform/messages/message_window.h"

#include <QObject>

#include <optional>

namespace telvo::ladder {

/// The editor as other programs find it.
inline constexpr auto MainWindowClass = "TfrmMain";
inline constexpr auto EditorCaption = "Telvo 7000 Ladder";

/// The two text panels of the status bar.
enum class Panel { Message, Context };

/// What the editor's windows share, and the address at which the manager reaches it.
class TEditorState : public QObject {
    Q_OBJECT

    TMessageWindow FMessages;

public:
    TEditorState();

    Settings Options;
    TStatusLog Log;
    TUnitLink Link;
    TUploader Uploader{Link};
    /// Present while live monitoring is on.
    std::optional<TLiveMonitor> Monitor;

    InstructionClipboard Clipboard;
    /// The palette button that was pressed last.
    LOType ChangeTargetType = LOType::None;
    /// The name of the program that was last activated or uploaded.
    QString UploadedProgram;
    std::optional<DateTime> UploadTime;
    /// The editor's own notion: it allows monitoring and bars uploads, but the unit is not told.
    bool ProgramRunning = false;
    /// A command is serving events while it holds on to a program. No window may change or close.
    bool Busy = false;
    /// Set by Esc, for a command that can be given up.
    bool AbortRequested = false;

    bool LiveMonitoring() const { return Monitor.has_value(); }
    bool IsLocked() const { return Busy || LiveMonitoring(); }
    UnitCheck UnitHas() const;

    /// A message is logged too.
    void SetStatusText(Panel panel, const QString& text);
    /// Opens the log file anew, or closes it.
    Result<> SetLogStatus(bool on);

signals:
    /// Sent by whoever changes what commands depend on.
    void Changed();
    void StatusTextChanged(telvo::ladder::Panel panel, const QString& text);
    void ProgressChanged(int position, int maximum);
    void ProgramModeRequested();
    void CloseRequested();
    void FrontRequested();

private:
    void LadderWndProc(const Message& message);
};

} // namespace telvo::ladder
