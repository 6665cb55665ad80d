#pragma once

#include "manager/base/windows/controls.h"
#include "manager/link/lines/lines.h"
#include "manager/link/windows/port_tabs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include <array>
#include <limits>

namespace telvo::manager {

/// "Comm Port Setup". It edits a copy of the ports' settings, and no modem answers while it is open.
class TfrmCommSetup : public QDialog {
    Q_OBJECT

public:
    TfrmCommSetup(TLines& lines, QWidget* parent);

    /// Shows it with the present settings; only raises it when it is open already.
    void Open();

    void done(int result) override;

private:
    void BuildLayout();
    void ConnectControls();
    TPortSettings& Port() { return FWorking.at(FTabs->currentIndex()); }
    bool InUse() const { return FLines.SessionCount(FTabs->currentIndex()) > 0; }
    void FillTab();
    void ApplyTypeLayout();
    void ChangeType(PortType type);
    void SetUpModem();
    void SetUpRadio();
    void ApplyToPorts();

    TLines& FLines;
    std::array<TPortSettings, PortCount> FWorking;
    QTabBar* FTabs = PortTabs();
    QCheckBox* FEnabled = Named<QCheckBox>("chkEnable", "Enable Port");
    QComboBox* FBaudRate = Named<QComboBox>("cboBaudRate");
    QComboBox* FType = Named<QComboBox>("cboType");
    QCheckBox* FAutoAnswer = Named<QCheckBox>("chkAutoAnswer", "Answer Incoming Calls");
    QCheckBox* FMulti = Named<QCheckBox>("chkMulti", "Multi-Unit");
    QPushButton* FSetup = nullptr;
    QLineEdit* FRetries = NumberBox("txtPacketRetries", 0, std::numeric_limits<std::int32_t>::max());
    // The record keeps both times in 16 bits.
    QLineEdit* FPacketTimeout = NumberBox("txtPacketTimeout", 0, std::numeric_limits<std::uint16_t>::max());
    QLineEdit* FRetryDelay = NumberBox("txtRetryDelay", 0, std::numeric_limits<std::uint16_t>::max());
    QLineEdit* FBufferSize = Named<QLineEdit>("txtBufferSize");
    QCheckBox* FFullDuplex = Named<QCheckBox>("chkFullDuplex", "Full Duplex Buffering");
    QDialogButtonBox* FButtons = OkCancelButtons(*this);
};

} // namespace telvo::manager
