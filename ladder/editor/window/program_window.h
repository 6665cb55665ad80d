#pragma once

#include "ladder/editor/window/program_view.h"

#include <QMdiSubWindow>

namespace telvo::ladder {

/// The window of one program. It deletes itself when it is closed.
class TfrmLadderProgram : public QMdiSubWindow {
    Q_OBJECT

public:
    static constexpr auto NewName = "NEW";

    explicit TfrmLadderProgram(TEditorState& state);

    TProgramView& View() { return *FView; }
    TLadderProgram& Program() { return FView->Program(); }
    /// False from its closing until it is deleted.
    bool IsOpen() const { return FOpen; }
    /// In upper case.
    const QString& Name() const { return FName; }
    /// The file that it was loaded from or saved to; empty when there is none.
    const QString& File() const { return FFile; }
    /// Takes its name from the file.
    void SetFile(const QString& path);

signals:
    // The window closes only if these are done when the signal returns.
    void SaveRequested();
    void StopMonitoringRequested();

    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool CloseQuery();
    bool Ask(const QString& question);

    TEditorState& FState;
    TProgramView* FView;
    QString FName = NewName;
    QString FFile;
    bool FOpen = true;
};

} // namespace telvo::ladder
