#pragma once

#include "datalib/choosers/chooser_dialog.h"
#include "datalib/choosers/point_choices.h"

#include <optional>
#include <vector>

class QComboBox;
class QListWidget;

namespace telvo::datalib {

class TfrmDLLSelectUAF : public TChooserDialog {
public:
    explicit TfrmDLLSelectUAF(std::vector<CategoryChoices> categories);

    std::optional<PointChoice> SelectedPoint() const;

private:
    void ListPoints(int position);

    std::vector<CategoryChoices> FCategories;
    QComboBox* cboSource;
    QListWidget* lstAvail;
};

} // namespace telvo::datalib
