#include "viewers/histview/main_window.h"

#include "common/status/windows/about_window.h"
#include "common/status/windows/status_window.h"
#include "common/status/windows/value_group.h"
#include "platform/core/number_text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/icons.h"
#include "platform/ui/modal.h"
#include "viewers/histview/graph_window.h"
#include "viewers/histview/sql_editor.h"
#include "viewers/readings/compare_query.h"
#include "viewers/readings/user_sql.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QMenuBar>

namespace telvo::histview {

using namespace viewers;

namespace {
constexpr auto DefaultDateTimeFormat = "HH:MM:SS MM/DD/YY";
constexpr auto WizardName = "SelectUafs";
constexpr std::chrono::seconds AnnouncementDelay(1);
} // namespace

TFrmDatalog::TFrmDatalog()
    : TViewerWindow({.className = ClassName,
                     .caption = Caption,
                     .subject = "DataLog",
                     .section = "Histview",
                     .logFile = "DataLog.Log",
                     .libraryFailure = "IniTelvoUtlDLL() failed",
                     .ctrlSizesColumns = true,
                     .countsCopiedPoints = true}),
      frmSelectUafs(new TfrmSelectUafs(*this)),
      FAnnouncement(AnnouncementDelay, [this] {
          PostTo(FMessages.Handle(), {WM_DATALOG, ShowWindowCommand, FWindows.FindWindowByName(WizardName)});
      })
{
    QApplication::setWindowIcon(IconOf(Icon::Chart));
    FWindows.RegisterWindow("DataLog", this);
    CreateCommands();
    EnableButtons(false);
    connect(frmSelectUafs, &TfrmSelectUafs::RunWanted, this, &TFrmDatalog::RunWizardAction);
    connect(frmSelectUafs, &TfrmSelectUafs::SelectionChanged, this, [this] { EnableButtons(false); });
    // An operator who is quicker than the announcement does not want the wizard in the way.
    connect(this, &TViewerWindow::BusyChanged, &FAnnouncement, &Timer::Stop);
}

void TFrmDatalog::CreateCommands()
{
    CreateFileMenu(*menuBar()->addMenu("&File"));
    QMenu& view = *menuBar()->addMenu("&View");
    AddEntry(view, "NewQuery", "New &Query", [this] { StartWizard(WizardMode::Query); });
    AddEntry(view, "Archive", "Archive", [this] { StartWizard(WizardMode::Archive); });
    AddEntry(view, "Restore", "Restore", [this] { StartRestore(); });
    view.addSeparator();
    CreateStyleEntries(view);
    AddEntry(*menuBar()->addMenu("&Help"), "About", "&About", [this] { ShowAbout(); });

    for (const QString name :
         {"Graph", "Export", "Copy", "Delete", "Print", "NewQuery", "Archive", "Restore", "Close"}) {
        auto* entry = findChild<QAction*>("mi" + name);
        QPushButton* button = AddButton(*FButtonRow, "btn" + name, name, [entry] { entry->trigger(); });
        connect(entry, &QAction::enabledChanged, button, &QWidget::setEnabled);
    }
}

void TFrmDatalog::CreateFileMenu(QMenu& menu)
{
    const auto addForResult = [&](const QString& name, std::function<void()> chosen) {
        FResultActions.push_back(AddEntry(menu, name, '&' + name, std::move(chosen)));
    };
    const auto exporter = [this](ExportKind kind) { return [this, kind] { Perform([&] { ExportResults(kind); }); }; };
    addForResult("Graph", [this] { Perform([this] { ShowGraph(); }); });
    addForResult("Copy", exporter(ExportKind::Clipboard));
    AddEntry(menu, "Packtables", "Pack selected tables ...",
             [this] { Perform([this] { PackTables(frmSelectUafs->Chosen()); }); });
    menu.addSeparator();
    addForResult("Export", exporter(ExportKind::File));
    AddOption(menu, "Export/Copy &Field Names", &ViewerOptions::exportFieldNames);
    addForResult("Print", exporter(ExportKind::Printer));
    AddOption(menu, "Use Printer &Fonts", &ViewerOptions::usePrinterFonts);
    menu.addSeparator();
    addForResult("Delete", [this] { DeleteReadings(); });
    AddEntry(menu, "SqlEditor", "&Sql Editor", [this] { ShowSqlEditor(); });
    // The wizard loads its lists whenever it starts.
    AddEntry(menu, "LoadUnits", "&Load Units", [this] { StartWizard(WizardMode::Query); });
    menu.addSeparator();
    AddOption(menu, "L&og Status to File", &ViewerOptions::logStatus);
    AddOption(menu, "D&isplay Status", &ViewerOptions::displayStatus);
    menu.addSeparator();
    AddEntry(menu, "Close", "E&xit", [this] { close(); });
}

void TFrmDatalog::CreateStyleEntries(QMenu& menu)
{
    FGraphStyles = new QActionGroup(this);
    FGraphStyles->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // In the order of `ChartStyle`.
    for (const QString style : {"LineGraph", "BarGraph", "AreaGraph"}) {
        QAction* entry = AddEntry(menu, style, style, [this] {
            if (!FGraphStyles->checkedAction())
                FGraphStyles->actions().first()->setChecked(true);
        });
        FGraphStyles->addAction(entry)->setCheckable(true);
    }
    FGraphStyles->actions().first()->setChecked(true);
}

QAction* TFrmDatalog::AddEntry(QMenu& menu, const QString& name, const QString& caption, std::function<void()> chosen)
{
    QAction* entry = menu.addAction(caption);
    entry->setObjectName("mi" + name);
    connect(entry, &QAction::triggered, this, [chosen = std::move(chosen)] { TApplication::Guard(ClassName, chosen); });
    return entry;
}

void TFrmDatalog::AddOption(QMenu& menu, const QString& caption, bool ViewerOptions::*flag)
{
    const char* key = std::ranges::find(OptionKeys, flag, [](const auto& option) { return option.second; })->first;
    QAction* entry = AddEntry(menu, key, caption, [this, flag] {
        ViewerOptions options = Options();
        options.*flag = !(options.*flag);
        SetOptions(options);
    });
    entry->setCheckable(true);
    connect(&menu, &QMenu::aboutToShow, entry, [this, entry, flag] { entry->setChecked(Options().*flag); });
}

void TFrmDatalog::EnableButtons(bool enabled)
{
    for (QAction* action : FResultActions)
        action->setEnabled(enabled);
}

void TFrmDatalog::ReadOwnSettings(const TIniDocument& settings)
{
    FDateTimeFormat = settings.ReadString("Histview", "DateTimeFormat");
    if (FDateTimeFormat.isEmpty())
        FDateTimeFormat = DefaultDateTimeFormat;
}

void TFrmDatalog::Started()
{
    FWindows.RegisterWindow("StatusLog", frmStatusLog);
    ShowStatus(Panel::Main, "App opening ...");
    FWindows.RegisterWindow(WizardName, frmSelectUafs);
    ShowStatus(Panel::Main, {});
    FAnnouncement.StartOnce(AnnouncementDelay);
}

void TFrmDatalog::Closing()
{
    ShowStatus(Panel::Main, "App closing ...");
    if (!Database().folder.isEmpty())
        DeleteWorkingTables(Database().folder);
    WriteSettings();
    ShowStatus(Panel::Main, "Terminating threads ...");
    FAnnouncement.Stop();
    ShowStatus(Panel::Main, "Freeing Forms ...");
    FWindows.FreeWindows();
    ShowStatus(Panel::Main, "App closed");
}

void TFrmDatalog::HandleMessage(const Message& message)
{
    if (message.number != WM_DATALOG)
        return;
    QWidget* window = message.wParam == ShowWindowCommand ? FWindows.WindowAt(message.lParam) : nullptr;
    if (window) {
        window->show();
    } else {
        Job().LogStatusLine(
            FormatText("WMDataLog got undefined Message WPARAM %d LPARAM %d", message.wParam, message.lParam));
    }
}

void TFrmDatalog::StartWizard(WizardMode mode, const TimeFrame& days)
{
    FAnnouncement.Stop();
    grdResults->Clear();
    frmSelectUafs->Begin(mode, days);
}

void TFrmDatalog::RunWizardAction(WizardMode mode)
{
    Perform([&] {
        if (mode == WizardMode::Query)
            RunQuery();
        else if (mode == WizardMode::Archive)
            Archive();
        else
            Restore();
    });
}

void TFrmDatalog::RunQuery()
{
    EnableButtons(false);
    grdResults->Clear();
    SetResultCount(0);
    FQueried = frmSelectUafs->Chosen();
    std::optional<ResultSet> result;
    RunInBackground([&] { result = RunCompareQuery(FQueried, Job()); });
    if (result)
        ShowResults(std::move(*result));
    EnableButtons(grdResults->Shown().has_value());
}

void TFrmDatalog::ShowResults(ResultSet result, TResultGrid::Requery requery)
{
    SetResultCount(result.rows.Count());
    if (result.rows.Count() > 0)
        grdResults->ShowResult(std::move(result), std::move(requery));
}

void TFrmDatalog::ShowGraph()
{
    chart::ChartScene scene{
        .style = static_cast<chart::ChartStyle>(FGraphStyles->actions().indexOf(FGraphStyles->checkedAction())),
        .timeFormat = FDateTimeFormat};
    for (const TUafRec& point : FQueried.points) {
        if (!point.units.isEmpty())
            scene.valueTitle = point.units;
    }
    ShowStatus(Panel::Detail, "Initializing Graph ...");
    try {
        const TWaitCursor cursor;
        scene.data = chart::ReadChartData(grdResults->Shown().value());
    } catch (const Exception& failure) {
        Job().LogFailure("Error: Initializing Graph", failure);
    }
    ShowStatus(Panel::Detail, {});

    auto* graph = new TfrmDlgGraph(std::move(scene));
    FWindows.RegisterWindow("DlgGraph", graph);
    frmSelectUafs->hide();
    hide();
    RunModal(*graph);
    FWindows.FreeWindow(FWindows.FindWindowByName("DlgGraph"));
    BringToFront(*this);
}

void TFrmDatalog::ShowSqlEditor()
{
    FAnnouncement.Stop();
    auto* editor = qobject_cast<TfrmSqlEdit*>(FWindows.WindowAt(FWindows.FindWindowByName("SqlEdit")));
    if (!editor) {
        editor = new TfrmSqlEdit(this);
        FWindows.RegisterWindow("SqlEdit", editor);
        connect(this, &TViewerWindow::BusyChanged, editor, &TfrmSqlEdit::SetRunning);
        connect(editor, &TfrmSqlEdit::ExecuteWanted, this,
                [this, editor](const QString& text) { Perform([&] { ExecuteSql(*editor, text); }); });
        // Closing is the way out of a query that never ends.
        connect(editor, &QDialog::finished, &Job(), &TJob::Abort);
    }
    RunModal(*editor);
}

void TFrmDatalog::ExecuteSql(TfrmSqlEdit& editor, const QString& text)
{
    ShowStatus(Panel::Main, "Executing user defined SQL ...");
    EnableButtons(false);
    grdResults->Clear();
    SetResultCount(0);
    editor.ShowFailure({});
    const auto query = [folder = Database().folder, sql = StatementOf(text)](std::stop_token stop) {
        return TFolderQuery::Run(folder, sql, {}, std::move(stop));
    };
    try {
        std::optional<TFolderQuery> rows;
        RunInBackground([&] { rows = *query(Job().StopToken()); });
        ShowResults({*rows}, query);
    } catch (const Exception& failure) {
        const QString line = FormatText("Error: %s", MessageOf(failure));
        Job().LogStatusLine(line);
        editor.ShowFailure(line);
    }
    ShowStatus(Panel::Main, {});
}

void TFrmDatalog::ShowAbout()
{
    if (FWindows.FindWindowByName("About") < 0) {
        auto* about = new TFrmAbout({.caption = FTraits.caption + " - About"}, this);
        about->Versions().AddValue("Histview", "lblVersion", FVersion);
        FWindows.RegisterWindow("About", about);
    }
    BringToFront(*FWindows.WindowAt(FWindows.FindWindowByName("About")));
}

} // namespace telvo::histview
