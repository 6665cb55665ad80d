#pragma once

#include "manager/screens/frame/screen.h"

class QRadioButton;

namespace telvo::manager {

/// Lets the operator decide between the name that a unit reports and the one in the unit table.
class TfrmTelvoNameChange : public TUnitScreen {
    Q_OBJECT

public:
    explicit TfrmTelvoNameChange(const ScreenContext& context);

protected:
    bool CloseQuery(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRadioButton* rdoDatabase;
    QRadioButton* rdoUnit;
    QRadioButton* rdoOther;
    QLineEdit* txtName;
};

} // namespace telvo::manager
