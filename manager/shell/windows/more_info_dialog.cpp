#include "manager/shell/windows/more_info_dialog.h"

#include "manager/base/core/settings.h"
#include "manager/base/windows/controls.h"
#include "manager/shell/core/unit_files.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/ui/icons.h"
#include "platform/ui/message_boxes.h"

#include <QListWidget>
#include <QPushButton>

namespace telvo::manager {

void TfrmMoreInfo::FileRow::Show(const QString& text, bool removable, const QColor& colour) const
{
    QPalette palette = status->palette();
    palette.setColor(QPalette::WindowText, colour);
    status->setPalette(palette);
    status->setText(text);
    remove->setEnabled(removable);
}

TfrmMoreInfo::TfrmMoreInfo(const TdmUnitDB& units, QWidget* parent)
    : QDialog(parent),
      FUnits(units),
      FName(ValueLabel("lblUnit")),
      FLocation(ValueLabel("lblLocation")),
      FDirectory(Named<QListWidget>("lstDirectory")),
      FMapFile(MakeRow("Map", &TfrmMoreInfo::ResetMapFile)),
      FDataLog(MakeRow("DB", &TfrmMoreInfo::ResetDataLog)),
      FEventLog(MakeRow("Event", &TfrmMoreInfo::ResetEventLog))
{
    setObjectName("frmMoreInfo");
    setWindowTitle("More Information on:");
    FName->setStyleSheet("font-weight: bold");
    FLocation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FDirectory->setSelectionMode(QAbstractItemView::NoSelection);
    QPushButton* ok = Button("btnOK", "OK", [this] { accept(); });
    ok->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(FormOf({{{}, FName},
                              {"Location of Datafiles:", FLocation},
                              {{}, FDirectory},
                              {"Map File Status:", SideBySide({FMapFile.status, FMapFile.remove})},
                              {"Datalog Status:", SideBySide({FDataLog.status, FDataLog.remove})},
                              {"Event Log Status:", SideBySide({FEventLog.status, FEventLog.remove})}}));
    layout->addWidget(ok, 0, Qt::AlignRight);
}

TfrmMoreInfo::FileRow TfrmMoreInfo::MakeRow(const QString& name, void (TfrmMoreInfo::*reset)())
{
    QPushButton* remove = Button("btn" + name + "Reset", "Delete", [this, reset] { (this->*reset)(); });
    remove->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return {ValueLabel("lbl" + name + "Status"), remove};
}

bool TfrmMoreInfo::ShowUnitFiles(int unitNumber)
{
    const std::optional<UnitRow> unit = FUnits.FindUnit(unitNumber);
    if (!unit)
        return false;
    FUnit = *unit;
    FName->setText(FUnit.description);
    ListDirectory();

    const UnitFileStatus files = LookAtUnitFiles(FUnit);
    FMapFile.Show(files.registerCache ? "File Exists" : "File Not Found", files.registerCache);
    if (files.uafMap != files.dataLog)
        FDataLog.Show(files.dataLog ? "UAF Map Missing" : "Data File Missing", true, Qt::red);
    else
        FDataLog.Show(files.dataLog ? "Files OK" : "Not Found", files.dataLog);
    FEventLog.Show(files.eventLog ? "OK" : "Not Found", files.eventLog);
    return true;
}

void TfrmMoreInfo::ListDirectory()
{
    const bool exists = LookAtUnitFiles(FUnit).directory;
    FLocation->setText(exists ? FUnit.dir : "UNKNOWN");
    FDirectory->clear();
    const QString folder = exists ? FUnit.dir : Settings().database.folder;
    for (const QString& path : FindFiles(JoinPath(folder, "*"), EntryKind::Any))
        new QListWidgetItem(IconOf(FolderExists(path) ? Icon::Open : Icon::Report), FileNameOf(path), FDirectory);
}

void TfrmMoreInfo::ResetMapFile()
{
    if (!Confirm(this, "This will delete the unit information file.  Are you sure you want to do this?  "
                       "(Be sure to allow complete register verification during the next log on)"))
        return;
    if (!LookAtUnitFiles(FUnit).registerCache)
        FMapFile.Show("File Not Found", false);
    else if (RemoveFile(RegisterCachePath(FUnit)))
        FMapFile.Show("File Deleted", false);
    else
        FMapFile.Show("File Not Deleted?", true);
    ListDirectory();
}

void TfrmMoreInfo::ResetDataLog()
{
    if (ConfirmLogReset("Datalog"))
        ShowLogReset(FDataLog, DeleteDataLogTables(FUnit.number));
}

void TfrmMoreInfo::ResetEventLog()
{
    if (ConfirmLogReset("Eventlog"))
        ShowLogReset(FEventLog, DeleteEventFiles(FUnit));
}

bool TfrmMoreInfo::ConfirmLogReset(const QString& log)
{
    return Confirm(this, "This will delete all " + log +
                             " information from the hard disk.  Are you sure you want to do this?");
}

void TfrmMoreInfo::ShowLogReset(const FileRow& row, const QStringList& errors)
{
    row.Show(errors.isEmpty() ? "Deleted" : "Error Resetting", !errors.isEmpty());
    ListDirectory();
    for (const QString& error : errors)
        ShowError(this, error);
}

} // namespace telvo::manager
