#include "viewers/journview/main_window.h"

#include "common/status/windows/about_window.h"
#include "common/status/windows/status_window.h"
#include "common/status/windows/value_group.h"
#include "platform/core/file_names.h"
#include "platform/ui/desktop.h"
#include "platform/ui/icons.h"
#include "platform/ui/message_boxes.h"

#include <QBoxLayout>
#include <QCheckBox>

namespace telvo::journview {

using namespace viewers;

namespace {
constexpr auto Section = "Events";
constexpr auto SelectedKey = "Selected";
} // namespace

TfrmMain::TfrmMain()
    : TViewerWindow({.className = ClassName,
                     .caption = Caption,
                     .subject = "EventLog",
                     .section = Section,
                     .logFile = ProgramFile("EventLog.Log"),
                     .libraryFailure = "IniTelvoUtl() failed",
                     .exportsFieldNames = true,
                     .terseLog = true,
                     .beepsOnError = true,
                     .pageNumber = PageNumber::AfterDescription}),
      pnlSelect(new TSelectionPanel(Job())),
      FActivation(*this, [this] {
          if (!IsBusy())
              ShowSelection();
      })
{
    QApplication::setWindowIcon(IconOf(Icon::Report));
    CreateButtons();
    auto* layout = new QVBoxLayout(FWorkArea);
    layout->setContentsMargins({});
    layout->addWidget(pnlSelect);
    connect(pnlSelect, &TSelectionPanel::CompleteChanged, btnDelete, &QWidget::setEnabled);
    connect(pnlSelect, &TSelectionPanel::QueryWanted, this, [this] { Perform([this] { RunQuery(); }); });
    connect(this, &TViewerWindow::BusyChanged, pnlSelect, &QWidget::setDisabled);
}

void TfrmMain::CreateButtons()
{
    const auto addExport = [this](const QString& caption, ExportKind kind) {
        FExportButtons.push_back(
            AddButton(*FButtonRow, "btn" + caption, caption, [this, kind] { Perform([&] { ExportResults(kind); }); }));
    };
    btnEvents = AddButton(*FButtonRow, "btnEvents", "E&vents", [this] { ShowSelection(); });
    btnEvents->setToolTip("Select query parameters");
    addExport("Export", ExportKind::File);
    addExport("Copy", ExportKind::Clipboard);
    addExport("Print", ExportKind::Printer);
    btnDelete = AddButton(*FButtonRow, "btnDelete", "Delete", [this] { DeleteEvents(); });
    AddButton(*FButtonRow, "btnAbout", "About", [this] { ShowAbout(); });
    AddButton(*FButtonRow, "btnClose", "Close", [this] { close(); });
}

void TfrmMain::ReadOwnSettings(const TIniDocument& settings)
{
    pnlSelect->ApplySelection(ParseSelection(settings.ReadString(Section, SelectedKey)));
}

void TfrmMain::WriteOwnSettings(TIniDocument& settings) const
{
    settings.WriteString(Section, SelectedKey, SelectionText(pnlSelect->Selection().codes));
}

void TfrmMain::Started()
{
    connect(frmStatusLog, &TfrmStatusLog::Closed, this, &QWidget::activateWindow);
    auto units = LoadUnitList(Database(), Job());
    if (!units)
        throw Exception("Can't open Units.db");
    pnlSelect->SetUnits(std::move(*units));
}

void TfrmMain::EnableButtons(bool enabled)
{
    for (QPushButton* button : FExportButtons)
        button->setEnabled(enabled);
    btnDelete->setEnabled(enabled);
}

void TfrmMain::ShowSelection()
{
    grdResults->Clear();
    pnlSelect->Restart();
    EnableButtons(false);
    SetResultCount(0);
}

void TfrmMain::RunQuery()
{
    const EventSelection selection = pnlSelect->Selection();
    pnlSelect->hide();
    EnableButtons(false);
    std::optional<ResultSet> result;
    RunInBackground([&] { result = RunEventQuery(Database(), selection, Job()); });
    // A query that failed must not look like one that found nothing.
    ShowStatus(Panel::Main, result ? "" : "Error executing Query");
    if (result && result->rows.Count() > 0)
        ShowEventResults(std::move(*result));
}

void TfrmMain::ShowEventResults(ResultSet result)
{
    SetResultCount(result.rows.Count());
    grdResults->ShowResult(std::move(result));
    EnableButtons(true);
}

void TfrmMain::DeleteEvents()
{
    btnEvents->setFocus();
    Beep();
    if (!Confirm(this, "Do you want to delete these Events ?"))
        return;
    Perform([this] {
        const EventSelection selection = pnlSelect->Selection();
        QStringList failed;
        RunInBackground([&] { failed = SetEventsDeleted(selection, Job()); });
        ShowStatus(Panel::Main, failed.isEmpty() ? "" : "Events could not be deleted for " + failed.join(", "));
        ShowSelection();
    });
}

void TfrmMain::ShowAbout()
{
    if (frmAbout) {
        BringToFront(*frmAbout);
        return;
    }
    auto* about = new TFrmAbout({.caption = FTraits.caption + " - About"}, this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->Versions().AddValue("Journview", "lblVersion", FVersion);
    TValueGroup& group = about->AddGroup("Options");
    std::vector<std::pair<QCheckBox*, bool ViewerOptions::*>> boxes;
    for (const auto& [key, flag] : OptionKeys) {
        auto* box = Named<QCheckBox>(QString("cb") + key, key);
        box->setChecked(Options().*flag);
        group.AddControl(box);
        boxes.emplace_back(box, flag);
    }
    connect(frmStatusLog, &TfrmStatusLog::Closed, about,
            [about] { about->findChild<QCheckBox*>("cbDisplayStatus")->setChecked(false); });
    connect(about, &QDialog::finished, this, [this, boxes] {
        ViewerOptions options;
        for (const auto& [box, flag] : boxes)
            options.*flag = box->isChecked();
        frmAbout.clear();
        TApplication::Guard("TFrmAbout", [&] { SetOptions(options); });
        activateWindow();
    });
    frmAbout = about;
    about->show();
}

} // namespace telvo::journview
