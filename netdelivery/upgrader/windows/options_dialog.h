#pragma once

#include "netdelivery/upgrader/model/settings.h"

#include <QDialog>

namespace telvo::upgrader {

class TfrmOptions : public QDialog {
    Q_OBJECT

public:
    TfrmOptions(QWidget* parent, const UpgradeSettings& settings);

    /// Follows every edit.
    const UpgradeSettings& Settings() const { return FSettings; }

    /// Refuses a password that could not be stored, so that the operator can mend it here.
    void accept() override;

private:
    QWidget* LocalPage();
    QWidget* FilesPage();
    QWidget* ServerPage();

    UpgradeSettings FSettings;
};

} // namespace telvo::upgrader
