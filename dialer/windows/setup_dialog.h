#pragma once

#include "dialer/server/dial_server.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QPushButton;

namespace telvo::dialer {

/// Edits a copy of the port's settings, which OK applies. Connect type, phone book entry and volume change at once.
/// It frees itself when it closes.
class TfrmSetups : public QDialog {
    Q_OBJECT

public:
    TfrmSetups(TDialServer& server, QWidget* parent);

private:
    struct TextSetting {
        const char* caption;
        const char* name;
        QString TPortParams::*value;
    };

    QGroupBox* CreateSerialPort();
    QGroupBox* CreateParameters();
    QGroupBox* CreateTimeouts();
    QGroupBox* CreateEmail();
    QGroupBox* CreateWavAudio();
    QCheckBox* CreateTypeBox(const QString& caption, PortType type);
    void AddEdits(QFormLayout& form, std::initializer_list<TextSetting> settings);

    void ShowPort();
    void ShowConnectType();
    void btnOkClick();

    TDialServer& FServer;
    DialerSettings& FSettings;
    TPortParams FPort;

    QFormLayout* FParameters = nullptr;
    QFormLayout* FEmail = nullptr;
    QComboBox* cboBaud = nullptr;
    QComboBox* cboPhoneBook = nullptr;
    QGroupBox* grpModemCmds = nullptr;
    QGroupBox* grpModemMsgs = nullptr;
    QWidget* pnlEmail = nullptr;
    QPushButton* btnOk = nullptr;
};

} // namespace telvo::dialer
