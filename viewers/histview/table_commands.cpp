// The main window's commands that change tables: archive, restore, delete and pack.

#include "common/schemas/data_log_schema.h"
#include "kits/utility/telvo_utl.h"
#include "platform/core/file_names.h"
#include "platform/core/number_text.h"
#include "platform/tables/table_files.h"
#include "platform/ui/choosers.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_boxes.h"
#include "viewers/histview/main_window.h"
#include "viewers/readings/archive.h"
#include "viewers/readings/maintenance.h"

namespace telvo::histview {

namespace {
constexpr std::chrono::seconds PauseAfterPacking(2);
}

void TFrmDatalog::Archive()
{
    const Selection selection = frmSelectUafs->Chosen();
    const int unit = selection.units.at(0).index;
    const QString path = TablePath(selection.folder, ArchiveTableName(unit, selection.frame));
    const QString question =
        FormatText("The Archive file \"%s\" exists. Do you want to overwrite it ?", FileNameOf(path));
    if (!TableExists(path) || Confirm(frmSelectUafs, question))
        RunInBackground([&] { ArchiveRows(selection.folder, unit, selection.frame, Job()); });
}

void TFrmDatalog::StartRestore()
{
    std::optional<TimeFrame> days;
    Perform([&] {
        EnableButtons(false);
        grdResults->Clear();
        days = ChooseArchive();
    });
    if (days && isVisible())
        StartWizard(WizardMode::Restore, *days);
}

std::optional<TimeFrame> TFrmDatalog::ChooseArchive()
{
    // The wizard must not go on with an archive that was chosen before.
    frmSelectUafs->hide();
    ShowStatus(Panel::Main, {});
    const auto path = ChooseFileToOpen(
        this, {.title = "Select Archive to restore", .filter = "DB files (*.db)|*.DB", .folder = Database().folder});
    if (!path)
        return std::nullopt;
    const QString name = FileNameOf(*path);
    if (!UnitOfArchive(name)) {
        ShowStatus(Panel::Main, FormatText("%s is not an Archive file", name));
        return std::nullopt;
    }

    FArchiveFile = name;
    const TTable archive = *TTable::Open(JoinPath(Database().folder, name), TableAccess::ReadOnly);
    ShowStatus(Panel::Main, FormatText("%s has %.0n records", name, static_cast<double>(*archive.Count())));
    const auto days = viewers::TimeSpanOf(archive);
    if (!days) {
        Beep();
        ShowStatus(Panel::Main, "The Archive table is empty");
    }
    return days && OpenLiveTableExclusively() ? days : std::nullopt;
}

std::optional<TTable> TFrmDatalog::OpenLiveTableExclusively()
{
    const QString path = TablePath(Database().folder, DataLogTableName(UnitOfArchive(FArchiveFile).value()));
    const MessageBox question{
        .text = "To Restore from an Archive database you must disconnect from the Host in T7000 Deskwatch",
        .icon = QMessageBox::Question,
        .buttons = QMessageBox::Cancel | QMessageBox::Retry};
    do {
        if (auto table = TTable::Open(path, TableAccess::Exclusive); !FailedWith(table, TableError::Busy))
            return *std::move(table);
    } while (ShowMessageBox(this, question) == QMessageBox::Retry);
    return std::nullopt;
}

void TFrmDatalog::Restore()
{
    const TimeFrame days = frmSelectUafs->Chosen().frame;
    TTable archive = *TTable::Open(JoinPath(Database().folder, FArchiveFile), TableAccess::ReadOnly);
    if (std::optional<TTable> live = OpenLiveTableExclusively())
        RunInBackground([&] { RestoreRows(archive, *live, days, Job()); });
}

void TFrmDatalog::DeleteReadings()
{
    if (!Confirm(this, "Are you sure you want to empty these DataLog tables?"))
        return;
    Perform([this] {
        int deleted = 0;
        RunInBackground([&] { deleted = EmptyDataLogFiles(FQueried, Job()); });
        ShowMessage(this, FormatText("%d DataLog and UafMap files deleted", deleted));
        PackTables(FQueried);
    });
    if (isVisible())
        StartWizard(WizardMode::Query);
}

void TFrmDatalog::PackTables(const Selection& selection)
{
    ShowStatus(Panel::Main, "Packing tables ....");
    Job().StartProgress(std::ssize(selection.units));
    int packed = 0;
    for (const TUnitRec& unit : selection.units) {
        Job().StepProgress();
        for (const QString& table : {unit.table, UafMapTableName(unit.index)}) {
            if (!TableExists(TablePath(selection.folder, table)))
                continue;
            ShowStatus(Panel::Detail, FormatText("Packing <%s> for Unit <%s>", table, unit.listText));
            bool done = false;
            RunInBackground([&] { done = PackTable(selection.folder, table, Job()); });
            packed += done;
            if (!done)
                ShowMessage(this, FormatText("Error packing <%s> table", table));
        }
    }
    Delay(PauseAfterPacking, DelayMode::PumpMessages);
    Job().StartProgress(0);
    ShowStatus(Panel::Main, {});
    ShowStatus(Panel::Detail, {});
    if (packed % 2 != 0)
        Job().LogStatusLine("Warning: miPackTablesClick() : The DataLog/UafMap tables were not paired");
    ShowMessage(this, FormatText("%d DataLog/UafMap tables have been packed", packed / 2));
}

} // namespace telvo::histview
