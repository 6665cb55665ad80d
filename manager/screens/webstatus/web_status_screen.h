#pragma once

#include "manager/screens/frame/screen.h"
#include "manager/services/webstatus/report/web_status.h"

#include <array>
#include <memory>

class QAbstractButton;
class QGroupBox;
class QRadioButton;

namespace telvo::manager {

class TfrmUAFSelector;

/// "Web Status Setup". It edits no register: each change goes into the unit's web status settings at once, and OK or
/// "Create Now" saves those.
class TfrmTelvoWebStatus : public TUnitScreen {
    Q_OBJECT

public:
    /// Throws an `Exception` without a `report`.
    TfrmTelvoWebStatus(const ScreenContext& context, std::shared_ptr<TUnitWebStatus> report);

protected:
    void AttachUnit() override;
    bool CloseQuery(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// "Default:" or "Custom:", the latter with its "Customize..." button.
    struct FileChoice {
        QRadioButton* standard = nullptr;
        QRadioButton* custom = nullptr;
        QPushButton* customize = nullptr;
    };

    /// Every so many minutes, or not.
    struct MinutesChoice {
        QRadioButton* every = nullptr;
        QSpinBox* minutes = nullptr;
        QRadioButton* never = nullptr;
    };

    struct LogoControls {
        FileChoice file;
        QLineEdit* link = nullptr;
    };

    QWidget* BuildOptionsPage();
    QWidget* BuildFormattingPage();
    QGroupBox* BuildDeliveryGroup();
    QGroupBox* BuildLogoGroup(LogoPlace place, const QString& title, const QString& dialogTitle);
    FileChoice MakeFileChoice(const QString& name, bool& isDefault, QString& file, const QString& dialogTitle,
                              const QString& filter, const QString& extension = {});
    MinutesChoice MakeMinutesChoice(const QString& name, const QString& every, const QString& never, int& setting,
                                    int neverValue);
    QLineEdit* MakeEdit(const QString& name, QString& setting);
    QLineEdit* MakePasswordEdit();
    void Tie(QAbstractButton* button, bool& setting);

    void ShowCaptions();
    void EnableControls();
    /// False when the operator cancels, or the settings cannot be saved.
    bool Apply();
    void CommitPoints();
    void CreateNow();

    const std::shared_ptr<TUnitWebStatus> FReport;
    WebStatusSettings& FOptions;
    QCheckBox* chkEnabled = nullptr;
    QWidget* pnlAlarms = nullptr;
    FileChoice FReportFile;
    MinutesChoice FInterval;
    QRadioButton* rbDeliveryDefault = nullptr;
    QCheckBox* chkDelivery = nullptr;
    QLineEdit* txtHost = nullptr;
    QLineEdit* txtUsername = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtRemoteDir = nullptr;
    TfrmUAFSelector* frmPoints = nullptr;
    std::array<LogoControls, 2> FLogos;
    MinutesChoice FRefresh;
    QPushButton* btnCreateNow = nullptr;
};

} // namespace telvo::manager
