#pragma once

#include "manager/link/session/online_unit.h"

#include <QDialog>

class QComboBox;
class QListWidget;

namespace telvo::manager {

enum class CVariables { Offered, Omitted };

/// "Select a Data Point".
class TfrmSingleUAF : public QDialog {
    Q_OBJECT

public:
    TfrmSingleUAF(POnlineUnit unit, CVariables variables, QWidget* parent);

    /// Shows it modally. The point is one of the unit's map; null when none was chosen.
    static const TUAF* SelectUaf(QWidget* parent, const POnlineUnit& unit, CVariables variables);

private:
    void ListPoints();

    const POnlineUnit FUnit;
    QComboBox* cboSource;
    QListWidget* lstPoints;
};

} // namespace telvo::manager
