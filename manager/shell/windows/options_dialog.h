#pragma once

#include "manager/base/core/settings.h"
#include "manager/base/windows/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

#include <functional>
#include <vector>

namespace telvo::manager {

/// Edits the manager's settings. OK applies and saves them.
class TfrmOptions : public QDialog {
    Q_OBJECT

public:
    using PhoneBookReader = std::function<Result<QStringList>()>;

    /// Without `readPhoneBook` there is no dial-up networking.
    TfrmOptions(PhoneBookReader readPhoneBook, QWidget* parent);

    void accept() override;

signals:
    /// The modems need arming anew.
    void RingsChanged();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Moves one setting to its control and back.
    struct Binding {
        std::function<void()> load;
        std::function<void()> store;
    };

    QCheckBox* Bind(QCheckBox* box, bool& setting);
    QSpinBox* Bind(QSpinBox* box, int& setting);
    QLineEdit* Bind(QLineEdit* box, QString& setting);
    QWidget* BuildMainPage();
    QWidget* BuildInternetGroup();
    QWidget* BuildWebStatusPage();
    QWidget* BuildFtpGroup();
    QWidget* LogoField(int number, QString& setting, const QString& place);

    void LoadInternet();
    void LoadPhoneBook();
    void ShowLocalFileName();
    void EnableFtpFields();
    void EnableInternetFields();

    PhoneBookReader FReadPhoneBook;
    bool FHasEntries = false;
    ConnectType FConnectType = ConnectType::None;
    QString FWebFolder;
    QString FFtpPassword;
    std::vector<Binding> FBindings;
    std::vector<QWidget*> FMailFields;
    std::vector<QWidget*> FFtpFields;

    QTabWidget* FPages = Named<QTabWidget>("pgOptions");
    QSpinBox* FDebugLevel = nullptr;
    QCheckBox* FLogFile = Named<QCheckBox>("chkLogFile", "Maintain Log File");
    QCheckBox* FUseTimeout = Named<QCheckBox>("chkTimeout", "Use Inactivity Timeout");
    QSpinBox* FTimeout = nullptr;
    QComboBox* FAccessType = Named<QComboBox>("cboConnectMethod");
    QComboBox* FPhoneBook = Named<QComboBox>("cboPhoneBook");
    QComboBox* FRasPort = Named<QComboBox>("cboRASPort");
    QLabel* FLocalName = ValueLabel("lblLocalName");
    QCheckBox* FEnableFtp = Named<QCheckBox>("chkEnableFTP", "Deliver to FTP host:");
    QLineEdit* FFtpPasswordBox = PasswordBox("txtFTPPassword");
};

} // namespace telvo::manager
