#pragma once

#include "mimic/controls/containers.h"
#include "mimic/screen/design_tools.h"

namespace telvo::mimic {

enum class TRTFormState { None = 0, Design = 2, StartRun, Run, CannotRun, Closed };

QString DisplayName(TRTFormState state);

/// A mimic screen: a window of its own, and the owner of every component on it.
class TfrmRTForm : public TContainerControl {
    TELVO_PUBLISHED

public:
    TfrmRTForm();
    ~TfrmRTForm() override;

    QString ScreenName = "New";
    /// The file it was opened from or last saved to; empty when there is none.
    QString FilePath;
    TRTFormState State = TRTFormState::None;

    /// The window was activated, or the desktop asks to close it.
    std::function<void()> OnActivate;
    std::function<void()> OnCloseRequest;

    /// Null for a screen that was opened for running only.
    TScreenDesigner* Designer() const { return FDesigner.get(); }
    void SetDesigner(std::unique_ptr<TScreenDesigner> designer) { FDesigner = std::move(designer); }
    bool IsModified() const { return FDesigner && FDesigner->Modified; }
    /// Switches the designer on or off. False after a failure, which is logged.
    bool SwitchDesigner(bool on);

    /// Captions the window with its name and `mode`, which as a rule is its state.
    void ShowMode(TRTFormState mode);
    /// Has every instrument build what the present mode needs.
    void RebuildInstruments();
    void RaiseStayOnTopControls();

protected:
    bool HandleEvent(QEvent& event) override;
    void PlaceWidget(const QRect& bounds) override;

private:
    std::unique_ptr<TScreenDesigner> FDesigner;
};

} // namespace telvo::mimic
