#pragma once

#include "viewers/chart/chart_painter.h"
#include "viewers/histview/window_registry.h"
#include "viewers/histview/wizard.h"
#include "viewers/shell/viewer_window.h"

class QActionGroup;

namespace telvo::histview {

class TfrmSqlEdit;

/// With wParam `ShowWindowCommand`, shows the registered window whose index is lParam.
inline constexpr MessageNumber WM_DATALOG = 0x8190;
inline constexpr MessageParam ShowWindowCommand = 1;

/// The data log viewer's main window.
class TFrmDatalog : public viewers::TViewerWindow {
    Q_OBJECT

public:
    static constexpr auto ClassName = "TFrmDatalog";
    static constexpr auto Caption = "Telvo 7000 Histview";

    TFrmDatalog();

protected:
    void ReadOwnSettings(const TIniDocument& settings) override;
    void Started() override;
    void Closing() override;
    void HandleMessage(const Message& message) override;

private:
    void CreateCommands();
    void CreateFileMenu(QMenu& menu);
    void CreateStyleEntries(QMenu& menu);
    QAction* AddEntry(QMenu& menu, const QString& name, const QString& caption, std::function<void()> chosen);
    void AddOption(QMenu& menu, const QString& caption, bool viewers::ViewerOptions::*flag);
    void EnableButtons(bool enabled);

    void StartWizard(WizardMode mode, const TimeFrame& days = {});
    void RunWizardAction(WizardMode mode);
    void RunQuery();
    void ShowResults(viewers::ResultSet result, viewers::TResultGrid::Requery requery = {});
    void ShowGraph();
    void ShowSqlEditor();
    void ExecuteSql(TfrmSqlEdit& editor, const QString& text);
    void ShowAbout();

    // The commands that change tables, in table_commands.cpp.
    void Archive();
    void StartRestore();
    std::optional<TimeFrame> ChooseArchive();
    void Restore();
    std::optional<TTable> OpenLiveTableExclusively();
    void DeleteReadings();
    void PackTables(const Selection& selection);

    TWindowRegistry FWindows;
    TfrmSelectUafs* frmSelectUafs;
    Timer FAnnouncement;
    std::vector<QAction*> FResultActions;
    QActionGroup* FGraphStyles = nullptr;
    QString FDateTimeFormat;
    Selection FQueried;   ///< What the result shown was made from.
    QString FArchiveFile; ///< The one chosen for restoring.
};

} // namespace telvo::histview
