#pragma once

#include "viewers/journview/selection_panel.h"
#include "viewers/shell/activation.h"
#include "viewers/shell/viewer_window.h"

namespace telvo::journview {

/// The event log viewer: shows either the selection panel or the result of its query.
class TfrmMain : public viewers::TViewerWindow {
    Q_OBJECT

public:
    static constexpr auto ClassName = "TfrmMain";
    static constexpr auto Caption = "Telvo 7000 Journview";

    TfrmMain();

protected:
    void ReadOwnSettings(const TIniDocument& settings) override;
    void WriteOwnSettings(TIniDocument& settings) const override;
    void Started() override;

private:
    void CreateButtons();
    void EnableButtons(bool enabled);
    void ShowSelection();
    void RunQuery();
    void ShowEventResults(viewers::ResultSet result);
    void DeleteEvents();
    void ShowAbout();

    TSelectionPanel* pnlSelect;
    std::vector<QPushButton*> FExportButtons;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnEvents = nullptr;
    QPointer<QWidget> frmAbout;
    viewers::TActivationWatch FActivation;
};

} // namespace telvo::journview
