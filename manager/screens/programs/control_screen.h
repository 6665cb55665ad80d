#pragma once

#include "manager/screens/frame/screen.h"

class QGroupBox;

namespace telvo::manager {

/// The state of the unit's two programs and of its control switch.
class TfrmTelvoControl : public TUnitScreen {
    Q_OBJECT

public:
    explicit TfrmTelvoControl(const ScreenContext& context);

private:
    QGroupBox* LadderGroup();
    QGroupBox* CGroup();
    QGroupBox* SwitchGroup();

    // Each makes a label that follows a polled register.
    QLabel* Live(const QString& name, int index, std::function<void(QLabel& label, int value)> show);
    QLabel* Enabled(const QString& name, int index);
    QLabel* RunStatus(const QString& name, int index);
    QLabel* Hundredths(const QString& name, int index);
    /// `start` is enabled only for a valid program.
    QLabel* Validity(const QString& name, int index, QPushButton* start);

    void ControlCProgram();

    QLabel* lblIncludesC;
};

} // namespace telvo::manager
