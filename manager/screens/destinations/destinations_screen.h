#pragma once

#include "manager/screens/frame/screen.h"

#include <utility>
#include <vector>

class QGridLayout;

namespace telvo::manager {

/// Whom a unit calls: four of its destinations at a time.
class TfrmTelvoDest : public TUnitScreen {
    Q_OBJECT

public:
    explicit TfrmTelvoDest(const ScreenContext& context);

protected:
    void FormClose() override;

private:
    QWidget* BuildZoneHeading();
    QWidget* BuildZoneBoxes(int position);
    void BuildDestination(QGridLayout& grid, int position);
    void BindCallRules(int position, QComboBox* cboDialout, QComboBox* cboPriority, QCheckBox* chkDatalog);
    void EditZones();
    void ShowZoneColours();

    /// With the zone whose colour each has.
    std::vector<std::pair<QWidget*, int>> FColoured;
    TScreenSlot FZones;
};

} // namespace telvo::manager
