#pragma once

#include "manager/screens/frame/screen.h"

class QRadioButton;

namespace telvo::manager {

/// Who dials a unit's alarms, and the number through which it delivers e-mail.
class TfrmTelvoAdvDialout : public TUnitScreen {
    Q_OBJECT

public:
    explicit TfrmTelvoAdvDialout(const ScreenContext& context);

private:
    void BindEmailNumber();
    void ApplyEnablingRule();
    bool HasDialingPriority() const;

    QCheckBox* chkPCDialout;
    QCheckBox* chkPriority;
    QLabel* lblPriority;
    QRadioButton* rdoEmailDefault;
    QRadioButton* rdoEmailCustom;
    QLineEdit* txtPhoneNum;
};

} // namespace telvo::manager
