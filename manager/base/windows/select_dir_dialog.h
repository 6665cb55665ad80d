#pragma once

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QTreeView;

namespace telvo::manager {

/// "Select a directory:": a volume, and a folder on it.
class TSelectDirDialog : public QDialog {
    Q_OBJECT

public:
    /// Starts at the program folder.
    explicit TSelectDirDialog(QWidget* parent = nullptr);

    /// Chooses the volume that holds `path`, and on it the nearest folder that exists.
    void SetInitialPath(const QString& path);
    /// True when left with OK.
    bool ExecuteDialog();
    /// The volume, the folders below it, and always a closing separator.
    QString SelectedDirectory() const;

private:
    void GoTo(const QString& path);
    void ShowDrive(const QString& root);
    /// Once the events that are waiting have been handled.
    void KeepInViewLater();
    void KeepInView();
    void ShowSelection();

    QComboBox* FDrives;
    QTreeView* FDirectories;
    QFileSystemModel* FModel;
    QLabel* FSelected;
    /// Until the operator picks a folder.
    bool FKeepInView = false;
    bool FViewQueued = false;
};

} // namespace telvo::manager
