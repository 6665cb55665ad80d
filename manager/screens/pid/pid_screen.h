#pragma once

#include "manager/screens/frame/screen.h"

#include "manager/screens/points/point_field.h"

#include <deque>

class QRadioButton;

namespace telvo::manager {

/// The PID control loops, one at a time, with the live values of its input and output.
class TfrmTelvoPID : public TUnitScreen {
    Q_OBJECT

public:
    explicit TfrmTelvoPID(const ScreenContext& context);

private:
    QWidget* BuildLoop();
    QWidget* BuildPoint(const QString& name, reg::Family code);
    QWidget* BuildReloadTime();
    QWidget* BuildFactors();
    QWidget* BuildFactor(const QString& name, reg::Family factor);
    QWidget* BuildLimits();
    QLineEdit* FloatEdit(const QString& name, reg::Family value);

    QRadioButton* rdoUAF;
    std::deque<TPointWatch> FWatches;
};

} // namespace telvo::manager
