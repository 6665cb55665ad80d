#pragma once

#include "datalib/choosers/chooser_dialog.h"
#include "datalib/telvo_lib.h"

#include <optional>
#include <vector>

class QComboBox;

namespace telvo::datalib {

class TfrmDLLSelectUnit : public TChooserDialog {
public:
    /// `position` counts in the order of the names; one outside the list selects nothing.
    TfrmDLLSelectUnit(std::vector<NamedUnit> units, int position);

    std::optional<int> SelectedUnit() const;

private:
    QComboBox* cboUnits;
};

} // namespace telvo::datalib
