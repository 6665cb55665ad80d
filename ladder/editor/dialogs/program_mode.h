#pragma once

#include "ladder/editor/state/editor_state.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QListWidget;
class QRadioButton;

namespace telvo::ladder {

/// The choice between working on a unit and working off line. Modeless; closing only hides it.
class TfrmProgMode : public QDialog {
    Q_OBJECT

public:
    TfrmProgMode(TEditorState& state, QWidget* parent);

    /// Fills the list from the unit table, and seeks the manager.
    void LoadUnits();

    /// Whether the window should open by itself: until a unit is chosen, or the operator declines.
    bool WantsAttention() const { return FPromptForUnit && FState.Link.SelectedUnit() < 0; }

    void accept() override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateLayout();
    void UpdateUnitLinkState();
    void UpdateProgStatus();
    void EditDescription();

    TEditorState& FState;
    bool FPromptForUnit = true;
    QListWidget* lbUnits;
    QLabel* lblUnitState;
    QGroupBox* rgProgMode;
    QRadioButton* rbOnLine;
    QRadioButton* rbOffLine;
    QLabel* lblProgName;
    QLabel* lblProgRunning;
    QLabel* lblProgMonitoring;
    QPushButton* btnProgDesc;
};

} // namespace telvo::ladder
