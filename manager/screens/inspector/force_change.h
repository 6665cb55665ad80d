#pragma once

#include "manager/link/registers/register.h"

#include <QDialog>

class QLineEdit;

namespace telvo::manager {

/// Writes raw bytes to a register, when they were changed and are all hexadecimal.
class TfrmForceChange : public QDialog {
    Q_OBJECT

public:
    TfrmForceChange(TRegClass& item, QWidget* parent);

    void accept() override;

private:
    TRegClass& FRegister;
    QLineEdit* mskData;
    QString FFirstText;
};

} // namespace telvo::manager
