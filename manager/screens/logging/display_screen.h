#pragma once

#include "manager/screens/points/list_picker.h"

namespace telvo::manager {

/// The data points that the unit's LCD shows in turn.
class TfrmTelvoDisplay : public TUnitScreen {
    Q_OBJECT

public:
    explicit TfrmTelvoDisplay(const ScreenContext& context);

protected:
    bool CloseQuery(int result) override;

private:
    TfrmUAFSelector* FSelector;
};

} // namespace telvo::manager
