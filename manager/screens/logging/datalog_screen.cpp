#include "manager/screens/logging/datalog_screen.h"

#include "manager/base/core/application.h"
#include "manager/base/windows/controls.h"
#include "manager/screens/frame/fields.h"
#include "platform/core/date_text.h"
#include "platform/ui/message_boxes.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>

namespace telvo::manager {
namespace {

constexpr std::chrono::seconds StatusPeriod{1};
constexpr int MostHours = 168;

// Values of `reg::DataLogReset`.
constexpr int ClearDownloaded = 1;
constexpr int ClearAll = 2;

const QString ReformatWarning = "Changing the number of UAFs in the histview will reformat the datalog memory and all "
                                "data will be deleted.";
const QString DownloadAdvice = "It is recommended that you download the data before making any changes.";

} // namespace

TfrmTelvoDatalog::TfrmTelvoDatalog(const ScreenContext& context)
    : TUnitScreen(context, "frmTelvoDatalog", "Datalog"),
      chkEnable(CheckBox("chkEnable", "Enable Histview")),
      lblStatus(ValueLabel("lblStatus", "Histview Status Unknown")),
      btnDownload(Command("btnDownload", "Download", Access::StatusOnly, [this] { Download(); })),
      FSelector(new TfrmUAFSelector(*this, reg::DataLogUaf.count, Diagnostics::Offered,
                                    "Send the new datalog record definition", [this] { Commit(); }))
{
    FSelector->setTitle("Select the Data Points to datalog:");
    FSelector->Load(reg::DataLogUaf);
    QPushButton* btnView = Command("btnView", "View Data", Access::StatusOnly, LaunchDataLogViewer);
    btnView->setToolTip("Launch Datalog Viewer");
    btnDownload->setToolTip("Download Datalog Records");

    auto* column = new QVBoxLayout(this);
    column->addWidget(SideBySide({BuildSettings(), BuildStatus()}));
    column->addWidget(FSelector, 1);
    column->addLayout(ButtonRow({btnDownload, btnView}));
}

QWidget* TfrmTelvoDatalog::BuildSettings()
{
    Bind(chkEnable, reg::DataLogEnable).Then([this] { ShowStatus(); });
    Polls().Add(reg::NextDataLogTime, StatusPeriod);
    QWidget* resets = Packed({
        ResetButton("btnResetOld", "Old ", "Click to empty downloaded records from the histview.",
                    "Are you sure you want to clear all downloaded records?", ClearDownloaded),
        ResetButton("btnResetAll", "All ", "Click to empty all records from the histview.",
                    "Are you sure you want to delete all records, including those that have not been downloaded?",
                    ClearAll),
    });
    QWidget* group =
        FormGroup("Settings", {{{}, chkEnable},
                               {"Interval:", BuildInterval()},
                               {"Next Log:", NextTimeMasks(*this, reg::NextDataLogTime, reg::DataLogInterval)},
                               {"Datalog Reset:", resets}});
    SetFieldVisible(resets, Allows(Access::Programming));
    return group;
}

QWidget* TfrmTelvoDatalog::BuildInterval()
{
    QSpinBox* hours = SpinBox("spinHours", 0, MostHours);
    QSpinBox* minutes = SpinBox("spinMinutes", 0, 59);
    QSpinBox* seconds = SpinBox("spinSeconds", 0, 59);
    const auto show = [=](const TRegClass& item) {
        SetSpinValue(hours, item.AsInteger() / 3600);
        SetSpinValue(minutes, item.AsInteger() % 3600 / 60);
        SetSpinValue(seconds, item.AsInteger() % 60);
    };
    const auto write = [=](TRegClass& item) {
        item.SetInteger(hours->value() * 3600 + minutes->value() * 60 + seconds->value());
    };
    Watch(reg::DataLogInterval, show).EditedBy(hours, write).EditedBy(minutes, write).EditedBy(seconds, write);
    return Packed({hours, new QLabel("Hours"), minutes, new QLabel("Minutes"), seconds, new QLabel("Seconds")});
}

QPushButton* TfrmTelvoDatalog::ResetButton(const QString& name, const QString& caption, const QString& hint,
                                           const QString& question, int command)
{
    QPushButton* button = Command(name, caption, Access::Programming, [=, this] {
        if (Confirm(this, question) && !IsClosed())
            Map()[reg::DataLogReset].SetInteger(command);
    });
    button->setToolTip(hint);
    return button;
}

QWidget* TfrmTelvoDatalog::BuildStatus()
{
    QLabel* lblUsed = ValueLabel("lblUsed");
    QLabel* lblAvailable = ValueLabel("lblAvailable");
    QLabel* lblTime = ValueLabel("lblTime");
    Show(lblUsed, reg::DataLogRecordsUsed).PolledEvery(StatusPeriod).Then([this] { ShowStatus(); });
    Show(lblAvailable, reg::DataLogRecordsLeft).PolledEvery(StatusPeriod).Then([this] { ShowStatus(); });
    Show(lblTime, reg::RealTimeClock, [](const TRegClass& item) {
        return LongTimeText(TimeOf(item));
    }).PolledEvery(StatusPeriod);
    lblStatus->setWordWrap(true);
    lblStatus->setMinimumWidth(fontMetrics().averageCharWidth() * 32);
    return FormGroup("Status",
                     {{"Used:", lblUsed}, {"Available:", lblAvailable}, {"System Time:", lblTime}, {{}, lblStatus}});
}

void TfrmTelvoDatalog::ShowRegister(int index)
{
    if (Unit().State() == UnitState::Online)
        TUnitScreen::ShowRegister(index);
}

void TfrmTelvoDatalog::ShowStatus()
{
    const TRegClass& left = Map()[reg::DataLogRecordsLeft];
    const int used = Map()[reg::DataLogRecordsUsed].AsInteger();
    const bool running = Map()[reg::DataLogEnable].AsBoolean();
    const bool full = left.AsInteger() == 0;
    btnDownload->setEnabled(used >= 1 && Allows(Access::StatusOnly));
    if (full && left.LastRead().IsZero())
        return;

    QString text = running ? "The Histview is running" : "The Histview is stopped";
    if (full)
        text += running ? ", over-writing records" : ", full";
    if (used == 0)
        text += ", empty";
    lblStatus->setText(text + '.');
    SetTextColour(lblStatus, full ? Qt::red : running ? Qt::darkGreen : Qt::black);
}

void TfrmTelvoDatalog::Commit()
{
    const MessageBox warning{.text = "Warning: " + ReformatWarning + DownloadAdvice +
                                     "  Click \"Cancel\" to abort the changes.",
                             .icon = QMessageBox::Warning,
                             .buttons = QMessageBox::Ok | QMessageBox::Cancel};
    if (!chkEnable->isChecked() || ShowMessageBox(this, warning) == QMessageBox::Ok)
        FSelector->Store(reg::DataLogUaf);
}

bool TfrmTelvoDatalog::CloseQuery(int result)
{
    const QString question = "The UAF List has changed and not been sent to the unit. Would youlike to do so now? ";
    return result != Accepted ||
           FSelector->ConfirmClose(chkEnable->isChecked() ? question + ReformatWarning + ' ' + DownloadAdvice
                                                          : question);
}

void TfrmTelvoDatalog::Download()
{
    if (Map()[reg::DataLogRecordsUsed].AsInteger() == 0)
        return;
    SetListening(false);
    const auto resume = qScopeGuard([this] { SetListening(true); });
    Unit().DownloadDataLog(false);
}

} // namespace telvo::manager
