#pragma once

// What a unit reports about its hardware.

#include "manager/screens/frame/screen.h"

namespace telvo::manager {

class TTextGrid;

/// Type, version and error counters of the expansion modules.
class TfrmTelvoModuleInfo : public TUnitScreen {
    Q_OBJECT

public:
    explicit TfrmTelvoModuleInfo(const ScreenContext& context);

protected:
    void ShowAll() override;
    void ShowRegister(int index) override;

private:
    void ShowModule(int module);

    TTextGrid* grdModules;
};

/// Voltages, temperature and the serial ports.
class TfrmTelvoMotherboard : public TUnitScreen {
    Q_OBJECT

public:
    explicit TfrmTelvoMotherboard(const ScreenContext& context);

private:
    QLabel* Reading(const QString& name, int index, const QString& units);
    QWidget* BuildSerialPort(int port);
};

/// The communication and control processors, and the three resets.
class TfrmTelvoProcessors : public TUnitScreen {
    Q_OBJECT

public:
    explicit TfrmTelvoProcessors(const ScreenContext& context);

protected:
    void AttachUnit() override;

private:
    struct Reset;

    QPushButton* ResetButton(const Reset& reset);
};

} // namespace telvo::manager
