#include "datalib/choosers/unit_chooser.h"

#include <QComboBox>

#include <algorithm>

namespace telvo::datalib {

TfrmDLLSelectUnit::TfrmDLLSelectUnit(std::vector<NamedUnit> units, int position)
    : TChooserDialog("frmDLLSelectUnit", "Select Telvo 7000"), cboUnits(new QComboBox(this))
{
    constexpr int LongestName = 24;
    cboUnits->setObjectName("cboUnits");
    cboUnits->setMinimumContentsLength(LongestName);
    Arrange({cboUnits});

    std::ranges::stable_sort(units, {}, [](const NamedUnit& unit) { return unit.name.toCaseFolded(); });
    for (const NamedUnit& unit : units)
        cboUnits->addItem(unit.name, unit.number);
    cboUnits->setCurrentIndex(position);
}

std::optional<int> TfrmDLLSelectUnit::SelectedUnit() const
{
    if (cboUnits->currentIndex() < 0)
        return std::nullopt;
    return cboUnits->currentData().toInt();
}

} // namespace telvo::datalib
