#pragma once

#include "manager/base/core/port_settings.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;

namespace telvo::manager {

/// "Radio Modem Setup": how a radio port keys its transmitter.
class TfrmRadioSetup : public QDialog {
    Q_OBJECT

public:
    TfrmRadioSetup(const TPortSettings& port, QWidget* parent);

    /// Changes the radio's fields alone. For a dialog that was accepted.
    void StoreIn(TPortSettings& port) const;

    void accept() override;

private:
    QCheckBox* FTransmitFlow;
    QCheckBox* FReceiveFlow;
    QCheckBox* FFlush;
    std::array<QLineEdit*, 4> FTimes{};
};

} // namespace telvo::manager
