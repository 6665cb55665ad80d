#include "ladder/editor/window/program_window.h"

#include "ladder/editor/dialogs/controls.h"
#include "ladder/editor/model/program_file.h"
#include "ladder/editor/state/editor_state.h"
#include "ladder/editor/window/label_editor.h"
#include "platform/core/number_text.h"
#include "platform/ui/icons.h"

#include <QCloseEvent>

namespace telvo::ladder {
namespace {
constexpr QSize SmallestSize(101, 101);
}

TfrmLadderProgram::TfrmLadderProgram(TEditorState& state) : FState(state), FView(new TProgramView(state))
{
    setObjectName("frmLadderProgram");
    setWindowTitle("Ladder Program -  New");
    setWindowIcon(IconOf(Icon::Ladder));
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(FView);
    setMinimumSize(SmallestSize);
}

void TfrmLadderProgram::SetFile(const QString& path)
{
    FFile = path;
    FName = ProgramNameOf(path);
    setWindowTitle("Ladder Program - " + FName);
}

bool TfrmLadderProgram::Ask(const QString& question)
{
    Beep();
    return Confirm(this, FormatText(question, FName));
}

bool TfrmLadderProgram::CloseQuery()
{
    if (FState.Busy) {
        Beep();
        return false;
    }
    if (FState.Monitor && &FState.Monitor->Program() == &Program()) {
        if (!Ask("Can't close Window unless Mimicrun status monitoring of  <%s> is disabled, disable it now ?"))
            return false;
        emit StopMonitoringRequested();
    }
    if (FView->Editor().IsOpen()) {
        Complain(this, FormatText("Can't close Window while <%s> is in Edit mode", FName));
        FView->Editor().Cancel();
        return false;
    }
    if (!Program().Modified || !Ask("Program <%s> has changed, do you want to save it ?"))
        return true;
    emit SaveRequested();
    return !Program().Modified;
}

void TfrmLadderProgram::closeEvent(QCloseEvent* event)
{
    if (!CloseQuery())
        return event->ignore();
    FOpen = false;
    // First: the workspace, an MDI area, drops every connection from a window that it lets go.
    emit Closed();
    QMdiSubWindow::closeEvent(event);
}

} // namespace telvo::ladder
