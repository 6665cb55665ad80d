#pragma once

#include "manager/base/core/port_settings.h"
#include "platform/modem/modem_entry.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace telvo::manager {

/// "Modem Setup": a telephone port's type of modem, and how it dials. OK stores the type in the modem database.
class TfrmModemSetup : public QDialog {
    Q_OBJECT

public:
    TfrmModemSetup(const ModemEntry& entry, const TPortSettings& port, QWidget* parent);

    const ModemEntry& Entry() const { return FEntry; }
    /// Changes the modem's fields alone.
    void StoreIn(TPortSettings& port) const;

    void accept() override;

private:
    void ListModems();
    void TakeName(const QString& name);
    void DeleteModemType();

    ModemEntry FEntry;
    std::vector<ModemEntry> FKnown;
    QComboBox* FNames;
    QLineEdit* FSetupString;
    QSpinBox* FDialTimeout;
    QSpinBox* FRetryWait;
    QSpinBox* FRetries;
    QCheckBox* FFlowControl;
};

} // namespace telvo::manager
