#pragma once

// The two dialogs that hold the operator back while the unit window works.

#include "manager/screens/operations/programming.h"
#include "platform/core/timer.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace telvo::manager {

/// Whether the count of registers still to verify, shown as `shown`, is to show `count` now. Large counts move in
/// steps that can be read: every count below 25, then tens below 100, then fifties. Reads complete many registers at
/// once and skip most steps, so the count shows whenever it has passed a step since the one shown, never staying
/// behind.
bool IsWorthShowing(int shown, int count);

/// Closes by itself once every register of the unit has been read.
class TfrmTelvoCheckVerification : public QDialog {
    Q_OBJECT

public:
    TfrmTelvoCheckVerification(POnlineUnit unit, QWidget* parent);

    /// True when nothing is left to read, or the operator chose to go on. Cancel is allowed when Ignore is not.
    bool WaitForVerification(bool allowIgnore, bool allowCancel);
    void reject() override;

private:
    void Check();
    void Ignore();

    const POnlineUnit FUnit;
    QLabel* lblRemaining;
    QPushButton* btnCancel;
    QPushButton* btnIgnore;
    Timer FTimer;
    int FShown = 0;
};

/// "T7K Programming File Upload".
class TfrmProgrammingUpload : public QDialog {
    Q_OBJECT

public:
    TfrmProgrammingUpload(TOnlineUnit& unit, QWidget* parent);

    /// Shows it modally for as long as the upload lasts, and after a failure until Abort is pressed.
    void Load(const QString& path);
    void reject() override { FUpload.Abort(); }

private:
    QLabel* lblStatus;
    TProgrammingUpload FUpload;
};

} // namespace telvo::manager
