#pragma once

#include "manager/screens/frame/screen.h"

class QListWidget;

namespace telvo::manager {

/// The register map inspector: what the manager knows of any one register, with a raw read and a raw write.
class TfrmTelvoMap : public TUnitScreen {
    Q_OBJECT

public:
    explicit TfrmTelvoMap(const ScreenContext& context);

protected:
    void AttachUnit() override;
    void ShowRegister(int index) override;
    void HandleMessage(const Message& message) override;
    void FormClose() override;

private:
    QComboBox* BuildJumpList();
    QLayout* BuildDetails();
    /// Null when none is.
    TRegClass* Selected() const;
    void ShowSelected();

    QListWidget* lstRegisters;
    QLabel* lblLastRead;
    QLabel* lblAddress;
    QLabel* lblLength;
    QLabel* lblType;
    QLabel* lblReadPending;
    QLabel* lblWritePending;
    QLabel* lblRawData;
    QLabel* lblChangeData;
};

} // namespace telvo::manager
