#pragma once

#include "netdelivery/upgrader/model/settings.h"

#include <QMainWindow>

namespace telvo::upgrader {

class TfrmDownload;
class TStatusView;

class TfrmMain : public QMainWindow {
    Q_OBJECT

public:
    TfrmMain();

    /// Reads the settings and the manifests. Throws when a file cannot be read or replaced.
    void LoadState();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    using Handler = void (TfrmMain::*)();

    QAction* AddItem(QMenu* menu, const QString& caption, Handler handler);
    QAction* AddCommand(QMenu* menu, const QString& item, const QString& caption, Handler handler);
    void Run(Handler handler);
    void UpdateButtons();
    void StartOver();
    void CompareManifests();
    void ShowStatus();
    void SaveSettings();

    void Verify();
    void Retrieve();
    void Install();
    void Start();
    void RevertToBackup();
    void RemoveBackup();
    void EditOptions();
    void ShowHelp();

    bool VerifyFiles();
    bool RetrieveFiles();
    bool InstallNew();
    bool InstallFiles(const Modules& modules, const QString& sourceFolder);
    void SettleBackup();
    void CloseIfAutomatic();
    QString InNewFolder(const QString& name) const;

    UpgradeSettings FSettings;
    Modules FLocal;
    Modules FNew;
    /// Whether `FNew` was fetched in this run, and is not the one accepted earlier.
    bool FVerified = false;
    bool FClosed = false;
    std::vector<TGridData> FRows;

    TStatusView* FStatus;
    TfrmDownload* FDownload;
    QWidget* FButtons;
    QAction* FStart;
    QAction* FVerify;
    QAction* FRetrieve;
    QAction* FInstall;
    QAction* FRevert;
    QAction* FRemoveBackup;
};

} // namespace telvo::upgrader
