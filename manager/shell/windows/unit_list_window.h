#pragma once

#include "manager/base/core/unit_database.h"
#include "manager/shell/windows/more_info_dialog.h"
#include "manager/shell/windows/new_unit_dialog.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;

namespace telvo::manager {

/// "Unit Database": where the operator adds, edits, deletes and opens units.
class TfrmUnitDB : public QDialog {
    Q_OBJECT

public:
    TfrmUnitDB(TdmUnitDB& units, std::function<bool(int unitNumber)> isOpen, QWidget* parent);

signals:
    /// The receiver closes this window once the unit is open.
    void OpenRequested(const telvo::UnitRow& unit, bool online);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildLayout();
    void Refill(int selectedUnit);
    std::optional<UnitRow> Selected() const;
    void ShowUnitInfo();
    void NewUnit();
    void EditUnit();
    void SelectStored(const Result<int>& unitNumber);
    void DeleteUnit();
    void Open(bool online);
    void ShowMoreInfo();

    TdmUnitDB& FUnits;
    TfrmNewUnit FEditor{this};
    TfrmMoreInfo FMoreInfo{FUnits, this};
    std::function<bool(int)> FIsOpen;
    QComboBox* FList;
    QLabel* FConnection;
    QLabel* FPhone;
    QLabel* FLastLogin;
    std::vector<QPushButton*> FNeedSelection;
};

} // namespace telvo::manager
