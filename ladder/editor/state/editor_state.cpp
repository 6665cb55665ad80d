#include "ladder/editor/state/editor_state.h"

#include "platform/core/file_names.h"

namespace telvo::ladder {

TEditorState::TEditorState()
    : FMessages([this](const Message& message) { LadderWndProc(message); }), Link(FMessages.Handle())
{
    FMessages.Publish(MainWindowClass, EditorCaption);
}

UnitCheck TEditorState::UnitHas() const
{
    return [this](const QString& operand) { return Link.CheckUafInUnitSelected(operand); };
}

void TEditorState::SetStatusText(Panel panel, const QString& text)
{
    emit StatusTextChanged(panel, text);
    if (panel == Panel::Message && !text.isEmpty())
        Log.Write(text);
}

Result<> TEditorState::SetLogStatus(bool on)
{
    Log.CloseFile();
    const Result<> opened = on ? Log.OpenFile(ProgramFile("Ladder.Log")) : Result<>();
    Options.LogStatus = Log.IsFileOpen();
    return opened;
}

void TEditorState::LadderWndProc(const Message& message)
{
    if (message.number == GetLadderProgressID())
        Uploader.OnProgress(message);
    else if (message.number == GetNewUAFValueID() && Monitor)
        Monitor->OnNewUafValue(static_cast<int>(message.lParam));
    else if (message.number == msg::Close)
        emit CloseRequested();
    else if (message.number == msg::ComeToFront || message.number == RegisteredMessage("Ladder_AppInst"))
        emit FrontRequested();
}

} // namespace telvo::ladder
