#pragma once

#include "mimic/live/uaf_reference.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace telvo::mimic {

/// Every component's answer to a click on its data point: a message for a point that cannot be forced, and for the
/// right button the dialog. True when that was closed with Force or UnForce. The caller holds its component.
bool ShowForceDialog(const TUAF& uaf, Qt::MouseButton button);

/// The "Force Datapoint" dialog, for a reference that has a unit.
class TfrmDataPtStatus : public QDialog {
    Q_OBJECT

public:
    TfrmDataPtStatus(const TUAF& uaf, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowPoint(QLabel& lblDatapoint, QLabel& lblValue);
    /// Whether the key is used up.
    bool edtValueKeyDown(int key);
    void CheckInput();
    void btnForceClick();
    void btnUnForceClick();

    const TUAF& FUaf;
    QLineEdit* edtValue;
    QPushButton* btnForce;
    QPushButton* btnUnForce;
};

} // namespace telvo::mimic
