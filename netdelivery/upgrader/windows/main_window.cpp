#include "netdelivery/upgrader/windows/main_window.h"

#include "netdelivery/upgrader/model/installer.h"
#include "netdelivery/upgrader/windows/download_window.h"
#include "netdelivery/upgrader/windows/options_dialog.h"
#include "netdelivery/upgrader/windows/status_view.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/programs.h"
#include "platform/ui/application.h"
#include "platform/ui/desktop.h"
#include "platform/ui/icons.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/modal.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QDir>
#include <QMenuBar>
#include <QPushButton>

namespace telvo::upgrader {
namespace {

constexpr int WindowWidth = 700;
constexpr qint64 UsualManifestSize = 4096;
constexpr auto FetchedManifestName = "TempUpgrade.dat";
constexpr auto HelpFile = "docs/patchfetch.hlp";

} // namespace

TfrmMain::TfrmMain() : FStatus(new TStatusView), FDownload(new TfrmDownload(this)), FButtons(new QWidget)
{
    setObjectName("frmMain");
    setWindowTitle("Halvern Software Internet Upgrade");
    setWindowIcon(IconOf(Icon::Download));
    setCentralWidget(new QWidget);
    auto* column = new QVBoxLayout(centralWidget());
    column->addWidget(FStatus);
    column->addWidget(FButtons, 0, Qt::AlignLeft);
    (new QHBoxLayout(FButtons))->setContentsMargins({});

    QMenu* file = menuBar()->addMenu("&File");
    FStart = AddCommand(file, "&Start Upgrade", "Start", &TfrmMain::Start);
    FVerify = AddCommand(file, "&Verify Files", "   Verify", &TfrmMain::Verify);
    FRetrieve = AddCommand(file, "&Download New", "Retrieve", &TfrmMain::Retrieve);
    FInstall = AddCommand(file, "&Install New", "Install", &TfrmMain::Install);
    file->addSeparator();
    FRevert = AddItem(file, "Revert to &Backup", &TfrmMain::RevertToBackup);
    FRemoveBackup = AddItem(file, "&Remove Backup Files", &TfrmMain::RemoveBackup);
    file->addSeparator();
    AddItem(file, "&Options...", &TfrmMain::EditOptions);
    connect(file->addAction("E&xit"), &QAction::triggered, this, &QWidget::close);
    AddItem(menuBar()->addMenu("&Help"), "Contents", &TfrmMain::ShowHelp);
    StartOver();
}

void TfrmMain::LoadState()
{
    const Result<> helpSwapped = SwapInNewHelp();
    FSettings = ReadUpgradeSettings();
    RestorePlace(*this, {FSettings.left, FSettings.top, WindowWidth, FSettings.height});
    UpdateButtons();
    ShowStatus();
    // A folder that cannot be made is reported by the command that needs it.
    QDir().mkdir(FSettings.NewFolder());
    if (FSettings.maintainBackup)
        QDir().mkdir(FSettings.BackupFolder());

    FLocal = *ReadLocalManifest(ProgramFolder());
    FNew = *ReadManifest(InNewFolder(ManifestName));
    CompareManifests();
    helpSwapped.OrThrow();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (std::exchange(FClosed, true))
        return;
    FDownload->Abort();
    SaveSettings();
    if (FSettings.autoLaunch && !TApplication::IsTerminating())
        std::ignore = StartProgram({.program = ProgramFile("telvo.exe")});
}

QAction* TfrmMain::AddItem(QMenu* menu, const QString& caption, Handler handler)
{
    QAction* action = menu->addAction(caption);
    connect(action, &QAction::triggered, this, [this, handler] { Run(handler); });
    return action;
}

QAction* TfrmMain::AddCommand(QMenu* menu, const QString& item, const QString& caption, Handler handler)
{
    QAction* action = AddItem(menu, item, handler);
    auto* button = new QPushButton(caption);
    button->setObjectName("btn" + caption.trimmed());
    FButtons->layout()->addWidget(button);
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::changed, button, [=] {
        button->setEnabled(action->isEnabled());
        button->setVisible(action->isVisible());
    });
    return action;
}

/// Commands pump messages, so no other may start meanwhile.
void TfrmMain::Run(Handler handler)
{
    const auto allowCommands = [this](bool allowed) {
        menuBar()->setEnabled(allowed);
        FButtons->setEnabled(allowed);
    };
    allowCommands(false);
    try {
        (this->*handler)();
    } catch (const Exception& failure) {
        StartOver();
        ShowError(this, MessageOf(failure));
    }
    allowCommands(true);
    UpdateButtons();
}

void TfrmMain::UpdateButtons()
{
    FStart->setVisible(FSettings.autoDownload);
    FVerify->setVisible(!FSettings.autoDownload);
    FRetrieve->setVisible(!FSettings.autoDownload);
    FInstall->setVisible(!FSettings.autoInstall);
    FRevert->setVisible(FSettings.maintainBackup);
    FRemoveBackup->setVisible(!FSettings.maintainBackup && FolderExists(FSettings.BackupFolder()));
}

void TfrmMain::StartOver()
{
    FStart->setEnabled(true);
    FVerify->setEnabled(true);
    FRetrieve->setEnabled(false);
    FInstall->setEnabled(false);
}

void TfrmMain::CompareManifests()
{
    FRows = upgrader::CompareManifests(FNew, FLocal, FSettings.SelectedTypes());
    ShowStatus();
}

void TfrmMain::ShowStatus()
{
    FStatus->ShowStatus(FRows, FSettings);
    FRetrieve->setEnabled(!NeededModules(FRows).empty());
}

void TfrmMain::SaveSettings()
{
    const QRect place = PlaceOf(*this);
    FSettings.left = place.left();
    FSettings.top = place.top();
    FSettings.height = place.height();
    if (const Result<> saved = WriteUpgradeSettings(FSettings); !saved)
        ShowError(this, saved.Message());
}

void TfrmMain::Verify()
{
    if (VerifyFiles())
        FVerify->setEnabled(false);
}

void TfrmMain::Retrieve()
{
    FVerify->setEnabled(false);
    FRetrieve->setEnabled(false);
    if (!RetrieveFiles())
        return;
    if (!FSettings.autoInstall)
        FInstall->setEnabled(true);
    else if (InstallNew())
        CloseIfAutomatic();
}

void TfrmMain::Install()
{
    FInstall->setEnabled(false);
    if (!InstallNew())
        return;
    FSettings.newVersion = true;
    CloseIfAutomatic();
}

void TfrmMain::Start()
{
    if (!VerifyFiles())
        return;
    FStart->setEnabled(false);
    if (!NeededModules(FRows).empty())
        Retrieve();
}

void TfrmMain::RevertToBackup()
{
    const QString manifest = JoinPath(FSettings.BackupFolder(), ManifestName);
    if (!FileExists(manifest))
        return ShowInformation(this, "There is no backup to revert to.");
    Modules backup = *ReadManifest(manifest);
    for (TFileData& module : backup)
        module.needed = true;
    if (!InstallFiles(backup, FSettings.BackupFolder()))
        return;
    SettleBackup();
    StartOver();
    FRows = upgrader::CompareManifests(backup, FLocal, FSettings.SelectedTypes());
    ShowStatus();
}

void TfrmMain::RemoveBackup()
{
    if (!Confirm(this, "Are you sure you want to delete the backup files?"))
        return;
    for (const QString& warning : RemoveBackupTree(FSettings.BackupFolder()))
        ShowWarning(this, warning);
}

void TfrmMain::EditOptions()
{
    const UpgradeSettings old = FSettings;
    if (TModal<TfrmOptions> options(this, FSettings); options.Run()) {
        FSettings = options->Settings();
        SaveSettings();
    }
    // What was retrieved may not be what is needed now.
    if (FSettings.SelectedTypes() != old.SelectedTypes())
        StartOver();
    CompareManifests();
    if (FSettings.maintainBackup != old.maintainBackup || FSettings.newFolder != old.newFolder ||
        FSettings.backupFolder != old.backupFolder) {
        ShowInformation(this, "You changed the directory structure. You must close and restart this application.");
        close();
    }
}

void TfrmMain::ShowHelp()
{
    if (!OpenHelp(HelpFile))
        ShowInformation(this, "Cannot open the help file " + ProgramFile(HelpFile));
}

bool TfrmMain::VerifyFiles()
{
    const QString path = InNewFolder(FetchedManifestName);
    const qint64 expected = FileExists(path) ? QFileInfo(path).size() : UsualManifestSize;
    FDownload->Prepare(std::nullopt, FSettings.debug);
    const bool fetched = FDownload->Connect(FSettings.Server()) && FDownload->GetFile(ManifestName, path, expected);
    FDownload->Finish();
    if (!fetched) {
        StartOver();
        if (!FDownload->IsAborted()) {
            ShowError(this, "Unable to retrieve data file. Check the server settings and make sure your internet "
                            "connection is ok.");
        }
        return false;
    }
    FSettings.last = Clock::WallTime();
    FNew = *ReadManifest(path);
    FVerified = true;
    CompareManifests();
    return !FClosed;
}

bool TfrmMain::RetrieveFiles()
{
    const Modules needed = NeededModules(FRows);
    FDownload->Prepare(TotalSize(needed), FSettings.debug);
    const bool connected = FDownload->Connect(FSettings.Server());
    QString failure;
    for (auto module = needed.begin(); connected && failure.isEmpty() && module != needed.end(); ++module) {
        const QString archive = module->fileName + ".zlb";
        if (const Result<> fetched = FDownload->GetFile(archive, InNewFolder(archive), module->size); !fetched)
            failure = QString("Unable to retrieve %1: %2").arg(archive, fetched.Message());
    }
    FDownload->Finish();
    if (!connected || FDownload->IsAborted()) {
        StartOver();
        return false;
    }
    if (!failure.isEmpty())
        throw Exception(failure);
    if (FVerified)
        CopyFileTo(InNewFolder(FetchedManifestName), InNewFolder(ManifestName)).OrThrow();
    return true;
}

bool TfrmMain::InstallNew()
{
    if (FSettings.maintainBackup)
        BackupModules(FLocal, FSettings.BackupFolder()).OrThrow();
    if (!InstallFiles(FNew, FSettings.NewFolder()))
        return false;
    if (FSettings.maintainBackup)
        SettleBackup();
    return true;
}

void TfrmMain::SettleBackup()
{
    // The installation stands; only the next one would keep a backup that it should renew.
    if (const Result<> settled = upgrader::SettleBackup(FSettings.BackupFolder()); !settled)
        ShowWarning(this, settled.Message());
}

bool TfrmMain::InstallFiles(const Modules& modules, const QString& sourceFolder)
{
    QMessageBox box(QMessageBox::Information, MessageBoxTitle(QMessageBox::Information),
                    "Installing Files... Please wait.", QMessageBox::Abort, this);
    box.show();
    const Installation installation = upgrader::InstallFiles(modules, sourceFolder, FLocal, [&] {
        PumpPending();
        return box.isVisible();
    });
    box.hide();

    FLocal = *ReadManifest(ProgramFile(ManifestName));
    if (!installation.Succeeded())
        StartOver();
    CompareManifests();
    if (!installation.problems.isEmpty())
        ShowError(this, installation.problems.join('\n'));
    return installation.Succeeded();
}

void TfrmMain::CloseIfAutomatic()
{
    if (FSettings.autoClose)
        close();
}

QString TfrmMain::InNewFolder(const QString& name) const
{
    return ResolvePath(JoinPath(FSettings.NewFolder(), name));
}

} // namespace telvo::upgrader
