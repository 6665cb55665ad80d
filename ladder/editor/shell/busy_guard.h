#pragma once

#include "ladder/editor/state/editor_state.h"
#include "platform/messages/pump.h"
#include "platform/ui/application.h"

namespace telvo::ladder {

/// Locks the programs and the commands while one command serves events, and clears its message afterwards.
class TBusy {
public:
    explicit TBusy(TEditorState& state) : FState(state)
    {
        FState.Busy = true;
        FState.AbortRequested = false;
        emit FState.Changed();
    }

    ~TBusy()
    {
        FState.Busy = false;
        FState.SetStatusText(Panel::Message, {});
        emit FState.Changed();
    }

    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

    /// Serves events for a while. False as soon as Esc is pressed or the editor is to end.
    bool Pause(std::chrono::milliseconds time) const
    {
        PumpPending();
        return !PumpUntil([this] { return FState.AbortRequested || TApplication::IsTerminating(); }, time);
    }

private:
    TEditorState& FState;
};

} // namespace telvo::ladder
