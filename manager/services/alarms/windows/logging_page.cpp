#include "manager/services/alarms/windows/logging_page.h"

#include "manager/base/core/status_log.h"
#include "manager/base/windows/controls.h"
#include "platform/core/date_text.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/core/programs.h"
#include "platform/ui/choosers.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/printing.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace telvo::manager {

namespace {

Result<> PrintAlarm(const TAlarmHistoryData& alarm)
{
    TPrintJob job("Incoming Alarm");
    return job.Print([&](QPainter& painter) {
        QRect rest(0, 0, painter.device()->width(), painter.device()->height());
        const auto write = [&](int points, const QStringList& lines) {
            painter.setFont(QFont("Times New Roman", points));
            QRect used;
            painter.drawText(rest, Qt::TextWordWrap, lines.join('\n'), &used);
            rest.setTop(used.bottom());
        };
        write(16, {" ", " ", " ", "Incoming Alarm Received from Halvern Telvo 7000", " ", " "});
        write(14, {"Unit Name: " + alarm.unitName, "Unit ID: " + alarm.unitId, "",
                   "Time of Alarm: " + DateTimeText(alarm.time), "", alarm.description});
    });
}

QLineEdit* ReadOnlyText(const QString& name)
{
    auto* edit = Named<QLineEdit>(name);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

TLoggingPage::TLoggingPage(AlarmSettings& settings)
    : FSettings(settings),
      lblPrinter(ValueLabel("lblPrinter")),
      txtLogFile(ReadOnlyText("txtLogFile")),
      txtSample(ReadOnlyText("txtSample")),
      btnView(Button("btnViewLog", "View", [this] { ViewLog(); })),
      btnReset(Button("btnResetLog", "Reset", [this] { ResetLog(); }))
{
    lblPrinter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* rows = new QVBoxLayout(this);
    rows->addWidget(Option("chkAutoEvents", "Auto Event Download", FSettings.autoEvents));
    rows->addWidget(FormGroup(
        "Printer",
        {{{}, Option("chkPrint", "Auto-Print Incoming Alarms", FSettings.print)},
         {"Printer:", SideBySide({lblPrinter, Button("btnPrinter", "Select", [this] { SelectPrinter(); })})}}));
    rows->addWidget(FormGroup(
        "Log File",
        {{{}, Option("chkLog", "Maintain Log File", FSettings.log)},
         {{},
          SideBySide({txtLogFile, Button("btnLogFile", "Select", [this] { SelectLogFile(); }), btnView, btnReset})}}));
    rows->addWidget(BuildFormatGroup());
    rows->addStretch();

    SetPrinter(FSettings.printer);
    ShowSettings();
}

QCheckBox* TLoggingPage::Option(const QString& name, const QString& caption, bool& setting)
{
    auto* box = Named<QCheckBox>(name, caption);
    FOptions.emplace_back(box, &setting);
    connect(box, &QCheckBox::clicked, this, [this, &setting](bool on) {
        setting = on;
        Changed();
    });
    return box;
}

QGroupBox* TLoggingPage::BuildFormatGroup()
{
    AlarmLogFormat& format = FSettings.format;
    auto* comma = Named<QRadioButton>("rdoComma", "Comma Delimited");
    auto* tab = Named<QRadioButton>("rdoTab", "Tab Delimited");
    (format.comma ? comma : tab)->setChecked(true);
    connect(comma, &QRadioButton::toggled, this, [this](bool on) {
        FSettings.format.comma = on;
        Changed();
    });
    chkQuote = Option("chkQuote", "Enclose Text Fields in Quotes", format.quote);
    auto* fields = new QLabel("(Timestamp, Unit Name, Unit ID, Alarm Type, Alarm UAF, Alarm Name, Source UAF, "
                              "Source Name, Current Value, Limit Exceeded)");
    fields->setWordWrap(true);

    auto* group = new QGroupBox("Format");
    auto* grid = new QGridLayout(group);
    grid->addWidget(comma, 0, 0);
    grid->addWidget(tab, 1, 0);
    grid->addWidget(chkQuote, 2, 0);
    grid->addWidget(Option("chkAlarmText", "Alarm Type as Text", format.alarmText), 0, 1);
    grid->addWidget(Option("chkAlarmUAF", "Alarm Number as UAF", format.alarmUaf), 1, 1);
    grid->addWidget(Option("chkIncludeUnits", "Include Units", format.includeUnits), 2, 1);
    grid->addWidget(txtSample, 3, 0, 1, 2);
    grid->addWidget(fields, 4, 0, 1, 2);
    return group;
}

void TLoggingPage::Record(const TAlarmHistoryData& alarm)
{
    if (FSettings.print)
        LogFailure(PrintAlarm(alarm));
    if (FSettings.log)
        LogFailure(AppendAlarmLogLine(FSettings.logFile, FormatAlarmLogLine(alarm, FSettings.format)));
    ShowSettings();
}

void TLoggingPage::ShowSettings()
{
    FSettings.format.quote = FSettings.format.quote || FSettings.format.comma;
    FSettings.log = FSettings.log && !FSettings.logFile.isEmpty();
    for (const auto& [box, setting] : FOptions)
        box->setChecked(*setting);
    chkQuote->setEnabled(!FSettings.format.comma);
    txtLogFile->setText(FSettings.logFile);
    txtSample->setText(SampleAlarmLogLine(FSettings.format));
    txtSample->setCursorPosition(0);
    for (QPushButton* button : {btnView, btnReset})
        button->setEnabled(FSettings.log && FileExists(ProgramFile(FSettings.logFile)));
}

void TLoggingPage::Changed()
{
    ShowSettings();
    emit SettingsChanged();
}

void TLoggingPage::SetPrinter(const QString& name)
{
    const bool found = !name.isEmpty() && SetCurrentPrinter(name);
    if (!found && TPrintJob("Incoming Alarm").Destination().isEmpty()) {
        FSettings.print = false;
        lblPrinter->setText(" - none -");
        return AddStatusMessage(5, "Unable to set alarm printer.");
    }
    FSettings.printer = found ? name : DefaultPrinterName;
    lblPrinter->setText(FSettings.printer);
    AddStatusMessage(5, "Alarm printer set to " + FSettings.printer);
}

void TLoggingPage::SelectPrinter()
{
    try {
        SetPrinter(ChoosePrinter(this) ? CurrentPrinter() : DefaultPrinterName);
    } catch (const std::exception&) {
        ShowError(this, "Unable to select a printer.");
    }
    Changed();
}

void TLoggingPage::SelectLogFile()
{
    const std::optional<QString> file =
        ChooseFileToSave(this, {.title = "Save Incoming Alarms to File",
                                .filter = "Log Files (*.log)|*.log|All Files (*.*)|*.*",
                                .defaultExtension = ".log",
                                .fileName = FSettings.logFile.isEmpty() ? DefaultAlarmLogFile() : FSettings.logFile,
                                .confirmOverwrite = false});
    FSettings.logFile = file.value_or(FSettings.logFile);
    Changed();
}

void TLoggingPage::ViewLog()
{
    const QString path = ProgramFile(FSettings.logFile);
    if (StartProgram({"notepad", {path}}))
        return;
    if (const Result<> opened = OpenWithDesktop(path); !opened)
        ShowError(this, opened.Message());
}

void TLoggingPage::ResetLog()
{
    const QString path = ProgramFile(FSettings.logFile);
    if (!FileExists(path)) {
        ShowMessage(this, "File " + FSettings.logFile + " does not exist.");
    } else if (Confirm(this, "Are you sure you want to delete the existing log?")) {
        if (const Result<> removed = RemoveFile(path); !removed)
            ShowError(this, removed.Message());
    }
    ShowSettings();
}

} // namespace telvo::manager
