#pragma once

#include "ladder/editor/state/editor_state.h"
#include "ladder/editor/window/program_window.h"

#include <QMdiArea>
#include <QPointer>

namespace telvo::ladder {

/// The open programs, and the commands that load and save them.
class TWorkspace : public QMdiArea {
    Q_OBJECT

public:
    explicit TWorkspace(TEditorState& state);
    ~TWorkspace() override;

    QList<TfrmLadderProgram*> Windows() const;
    /// Null when no program is open.
    TfrmLadderProgram* Active() const;
    /// Brings the first window of this name to the front; null when there is none.
    TfrmLadderProgram* Activate(const QString& name);

    TfrmLadderProgram& NewProgram();
    /// Asks for a file, and opens it.
    void Load();
    /// After a failure the window stays, with what could be read, and `failure` is shown with the program's name.
    void Open(const QString& path, const QString& failure = "ERROR: Loading %s");
    void Save(TfrmLadderProgram& window);
    /// After a change of font or width: opens the active program anew from its file, and lays out all others.
    void Reload();
    /// False when one refuses.
    bool CloseAll();

signals:
    void StopMonitoringRequested();

private:
    void NoteActiveWindow();

    TEditorState& FState;
    QPointer<TfrmLadderProgram> FLastActive;
};

void ShowInState(QWidget& window, const WindowPlace& saved);
WindowPlace SavedPlaceOf(const QWidget& window, const QRect& normalPlace);

} // namespace telvo::ladder
