#include "manager/base/windows/select_dir_dialog.h"

#include "manager/base/core/application.h"
#include "manager/base/windows/controls.h"
#include "platform/core/timer.h"
#include "platform/ui/desktop.h"
#include "platform/ui/modal.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace telvo::manager {
namespace {

constexpr QSize LeastSize{260, 186};
constexpr QSize StartingSize{340, 300};

QString WithSeparator(const QString& path)
{
    return path.endsWith('/') ? path : path + '/';
}

/// The root of the volume that holds `path`, or of the nearest folder above it that exists.
QString DriveOf(QString path)
{
    while (!path.isEmpty() && !QFileInfo(path).isDir() && path != QDir::rootPath())
        path = QFileInfo(path).path();
    const QStorageInfo volume(path.isEmpty() ? QDir::rootPath() : path);
    return volume.isValid() ? WithSeparator(volume.rootPath()) : QDir::rootPath();
}

} // namespace

TSelectDirDialog::TSelectDirDialog(QWidget* parent)
    : QDialog(parent),
      FDrives(Named<QComboBox>("cboDrive")),
      FDirectories(Named<QTreeView>("lstDirectory")),
      FModel(new QFileSystemModel(this)),
      FSelected(ValueLabel("lblDirectory", "<unkown>"))
{
    setObjectName("SelectDirDialog");
    setWindowTitle("Select a directory:");
    setSizeGripEnabled(true);
    setMinimumSize(LeastSize);
    resize(StartingSize);

    QStringList drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady())
            drives << WithSeparator(volume.rootPath());
    }
    drives.removeDuplicates();
    drives.sort();
    FDrives->addItems(drives);

    FModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    FModel->setReadOnly(true);
    FDirectories->setModel(FModel);
    for (int column = 1; column < FModel->columnCount(); ++column)
        FDirectories->hideColumn(column);
    FDirectories->header()->hide();
    FSelected->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FDrives);
    layout->addWidget(FDirectories, 1);
    layout->addWidget(FSelected);
    layout->addWidget(OkCancelButtons(*this));

    connect(FDrives, &QComboBox::textActivated, this, [this](const QString& root) {
        ShowDrive(root);
        FDirectories->setCurrentIndex(FDirectories->rootIndex());
        ShowSelection();
    });
    // The label says "<unkown>" until the operator or the caller chooses.
    GoTo(WorkingDirectory());
    connect(FDirectories->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        FKeepInView = false;
        ShowSelection();
    });
    // Whatever the operator does to the list ends the keeping in view.
    connect(FDirectories, &QTreeView::pressed, this, [this] { FKeepInView = false; });
    connect(FDirectories->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this] { FKeepInView = false; });
    // The folders are read in the background, and each batch that the model adds or sorts may push the starting folder
    // out of view again: it is brought back after each, until the operator takes over.
    connect(FModel, &QFileSystemModel::directoryLoaded, this, &TSelectDirDialog::KeepInViewLater);
    connect(FModel, &QAbstractItemModel::rowsInserted, this, &TSelectDirDialog::KeepInViewLater);
    connect(FModel, &QAbstractItemModel::layoutChanged, this, &TSelectDirDialog::KeepInViewLater);
}

void TSelectDirDialog::ShowDrive(const QString& root)
{
    if (FDrives->findText(root) < 0)
        FDrives->addItem(root);
    FDrives->setCurrentText(root);
    FDirectories->setRootIndex(FModel->setRootPath(root));
}

void TSelectDirDialog::SetInitialPath(const QString& path)
{
    GoTo(path);
    ShowSelection();
}

void TSelectDirDialog::GoTo(const QString& path)
{
    const QString drive = DriveOf(path);
    ShowDrive(drive);
    QString folder = QDir::cleanPath(path);
    while (!QFileInfo(folder).isDir() && folder.size() > drive.size())
        folder = QFileInfo(folder).path();
    const QModelIndex item = FModel->index(folder);
    FDirectories->setCurrentIndex(item.isValid() ? item : FDirectories->rootIndex());
    KeepInView();
    FKeepInView = true;
}

void TSelectDirDialog::KeepInViewLater()
{
    if (!FKeepInView || FViewQueued)
        return;
    FViewQueued = true;
    // After the model and the view have taken in what changed.
    Timer::SingleShot(std::chrono::milliseconds(0), this, [this] {
        FViewQueued = false;
        if (FKeepInView)
            KeepInView();
    });
}

void TSelectDirDialog::KeepInView()
{
    const QModelIndex current = FDirectories->currentIndex();
    for (QModelIndex parent = current.parent(); parent.isValid() && parent != FDirectories->rootIndex();
         parent = parent.parent())
        FDirectories->expand(parent);
    // Rows that the model has just sorted are not laid out yet.
    FDirectories->doItemsLayout();
    FDirectories->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    FDirectories->scrollTo(current, QAbstractItemView::PositionAtCenter);
}

bool TSelectDirDialog::ExecuteDialog()
{
    CentreOnScreen(*this);
    return RunModal(*this);
}

QString TSelectDirDialog::SelectedDirectory() const
{
    const QString drive = WithSeparator(FDrives->currentText());
    const QModelIndex item = FDirectories->currentIndex();
    const QString below = item.isValid() ? QDir(drive).relativeFilePath(FModel->filePath(item)) : QString();
    return below.isEmpty() || below == "." || below.startsWith("..") ? drive : drive + below + '/';
}

void TSelectDirDialog::ShowSelection()
{
    FSelected->setText(SelectedDirectory());
}

} // namespace telvo::manager
