#pragma once

#include "manager/screens/frame/screen.h"

namespace telvo::manager {

/// When a unit sends its periodic report, and what that holds.
class TfrmTelvoReporting : public TUnitScreen {
    Q_OBJECT

public:
    explicit TfrmTelvoReporting(const ScreenContext& context);

private:
    QWidget* BuildSchedule();
    QWidget* BuildContents();
    void EnableCounts();
    void ShowEstimate();

    QCheckBox* chkEvents;
    QCheckBox* chkDatalog;
    QSpinBox* spinEvents;
    QSpinBox* spinDatalogs;
    QLabel* lblPages;
};

} // namespace telvo::manager
