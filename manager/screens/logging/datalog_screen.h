#pragma once

#include "manager/screens/points/list_picker.h"

namespace telvo::manager {

/// The unit's data logger: its settings, how full it is, and the data points that it logs.
class TfrmTelvoDatalog : public TUnitScreen {
    Q_OBJECT

public:
    explicit TfrmTelvoDatalog(const ScreenContext& context);

protected:
    void ShowRegister(int index) override;
    bool CloseQuery(int result) override;

private:
    QWidget* BuildSettings();
    QWidget* BuildInterval();
    QWidget* BuildStatus();
    QPushButton* ResetButton(const QString& name, const QString& caption, const QString& hint, const QString& question,
                             int command);
    void ShowStatus();
    void Commit();
    void Download();

    QCheckBox* chkEnable;
    QLabel* lblStatus;
    QPushButton* btnDownload;
    TfrmUAFSelector* FSelector;
};

} // namespace telvo::manager
