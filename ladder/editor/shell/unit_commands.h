#pragma once

#include "ladder/editor/shell/workspace.h"

namespace telvo::ladder {

/// The commands that deal with the unit: upload, run and monitor.
class TUnitCommands {
public:
    TUnitCommands(TEditorState& state, TWorkspace& workspace) : FState(state), FWorkspace(workspace) {}

    /// Asks for a load image, and uploads it.
    void ChooseAndUpload();
    void Upload(const QString& path);
    void SetProgramRunning(bool running);
    void SetLiveMonitoring(bool on);

private:
    bool UploadProgram(const QString& path);
    void UploadSource(const QString& path, const TUploader::WaitStep& step);

    TEditorState& FState;
    TWorkspace& FWorkspace;
};

} // namespace telvo::ladder
