#pragma once

#include "manager/base/core/unit_database.h"

#include <QButtonGroup>
#include <QDialog>

class QLineEdit;
class QSpinBox;

namespace telvo::manager {

/// Asks for the details of a new unit, or of one that is edited.
class TfrmNewUnit : public QDialog {
    Q_OBJECT

public:
    explicit TfrmNewUnit(QWidget* parent);

    void ClearFields();
    void SetDetails(const UnitDetails& details);
    UnitDetails Details() const;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// `AnyModemPort` unless one of the five is chosen.
    int SelectedPort() const;
    void SetPort(int port);

    QLineEdit* FDescription;
    QLineEdit* FPhone;
    QSpinBox* FSlaveId;
    /// Each button's id is its port number.
    QButtonGroup FPorts;
};

} // namespace telvo::manager
