#pragma once

#include "manager/link/session/open_units.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QRadioButton;

namespace telvo::manager {

inline constexpr int NoUnitChosen = -1;

/// The unit that a C editor works on.
struct CUnitChoice {
    int unitNumber = NoUnitChosen;
    /// Else the unit is open only during a transfer.
    bool logInNow = true;
};

class TfrmCSelect : public QDialog {
    Q_OBJECT

public:
    TfrmCSelect(const TOpenUnits& units, const CUnitChoice& choice, QWidget* parent);

    CUnitChoice Choice() const;

private:
    QString StatusText() const;

    const TOpenUnits& FUnits;
    QListWidget* lstUnits;
    QLabel* lblStatus;
    QRadioButton* rbLogInNow;
};

} // namespace telvo::manager
