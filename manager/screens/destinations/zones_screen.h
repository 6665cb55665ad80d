#pragma once

#include "manager/screens/frame/screen.h"

#include <map>
#include <vector>

namespace telvo::manager {

class TZoneGrid;

/// Which call zone each period of the week belongs to. It reads its registers once, and Cancel writes those back.
class TfrmTelvoZones : public TUnitScreen {
    Q_OBJECT

public:
    explicit TfrmTelvoZones(const ScreenContext& context);

    void Cancel();

signals:
    void ColoursChanged();

protected:
    void ShowAll() override;

private:
    int CorrectedHour(int index, int fallback);
    void Write(int index, int value);
    void ChooseZoneColour(int zone);
    void Recolour();

    TZoneGrid* FGrid;
    std::vector<QLabel*> FKeys;
    /// By register.
    std::map<int, int> FFound;
};

} // namespace telvo::manager
