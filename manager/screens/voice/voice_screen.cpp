#include "manager/screens/voice/voice_screen.h"

#include "manager/base/core/file_helpers.h"
#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "manager/base/windows/controls.h"
#include "manager/link/registers/data_points.h"
#include "manager/link/registers/value_texts.h"
#include "manager/screens/frame/fields.h"
#include "manager/screens/voice/wave_recorder.h"
#include "manager/services/printing/printer/printing.h"
#include "platform/core/file_names.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/printing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>

namespace telvo::manager {
namespace {

constexpr int IdentificationMessage = 64;
constexpr int CustomNumberRole = Qt::UserRole + 1;
/// A phrase's status or alarm number from here on names nothing.
constexpr int NotUsedFrom = 64;

struct ReportBit {
    const char* name;
    const char* caption;
};

// In the order of the bits of "Voice Report Bitmap".
constexpr ReportBit ReportBits[] = {
    {"chkIncoming", "Use Password for Incoming Call"},
    {"chkLocal", "Use Password for Local"},
    {"chkReciteID", "Recite ID Phone Number"},
    {"chkCustomID", "Recite Custom ID Message"},
    {"chkCanned", "Speak Canned with Custom"},
    {"chkStatusMessages", "Give Status Messages"},
    {"chkBattery", "Recite Battery Voltage"},
    {"chkPower", "Give Main Power Status"},
    {"chkConsumption", "Give Main Power Supply Consumption"},
    {"chkLadder", "Give Ladder Program Status"},
    {"chkC", "Give C Program Status"},
};

/// A column of the printout: the text, and the tabs that bring a short one up to the next column.
QString PrintedCell(const QString& text, const QString& empty, std::initializer_list<int> tabBelow)
{
    QString cell = text.isEmpty() ? empty : text;
    for (const int length : tabBelow) {
        if (text.size() < length)
            cell += '\t';
    }
    return cell + '\t';
}

} // namespace

TfrmTelvoVoice::TfrmTelvoVoice(const ScreenContext& context)
    : TUnitScreen(context, "frmTelvoVoice", "Voice"),
      pgVoice(Named<QTabWidget>("pgVoice")),
      rdo32(Named<QRadioButton>("rdo32", "32")),
      rdo64(Named<QRadioButton>("rdo64", "64")),
      grpStatusItems(new QGroupBox("Items Included in the Status Report")),
      btnIdMessage(Button("btnIdMessage", "ID Message ", [this] { RecordIdMessage(); })),
      FSelector(new TfrmUAFSelector(*this, reg::VoiceStatuses.count, Diagnostics::Omitted,
                                    "Send the status report list", [this] { CommitStatusList(); })),
      grpItem(new QGroupBox("Voice #")),
      chkCustom(CheckBox("chkCustom", "Use custom voice message:")),
      spinNum(SpinBox("spinNum", 0, 31))
{
    btnIdMessage->setToolTip("Record the ID Message");
    pgVoice->addTab(BuildSettings(), "Settings");
    pgVoice->addTab(BuildPhrases(), "Custom Voice");
    FStatusPage = BuildStatusList();
    pgVoice->addTab(FStatusPage, "Status UAFs");
    connect(pgVoice, &QTabWidget::currentChanged, this, &TfrmTelvoVoice::PageChanged);

    auto* column = new QVBoxLayout(this);
    column->addWidget(pgVoice);
    column->addLayout(ButtonRow({btnIdMessage}));
    btnIdMessage->hide();
}

QString TfrmTelvoVoice::WaveFile(int phrase) const
{
    return JoinPath(JoinPath(Unit().Directory(), "voice"), QString("%1.wav").arg(phrase));
}

bool TfrmTelvoVoice::PcDialout() const
{
    return Map()[reg::PcAlarmDialout].AsBoolean();
}

int TfrmTelvoVoice::PhraseCount() const
{
    return std::clamp(LatestInteger(Map()[reg::NumberOfPhrases]), 0, reg::Voices.count);
}

QWidget* TfrmTelvoVoice::BuildSettings()
{
    const auto showCount = [this](const TRegClass& item) {
        const int count = item.AsInteger();
        for (QRadioButton* button : {rdo32, rdo64}) {
            button->setAutoExclusive(false);
            button->setChecked(count == (button == rdo32 ? 32 : 64));
            button->setAutoExclusive(true);
        }
        ShowPhraseRows();
    };
    Watch(reg::NumberOfPhrases, showCount);
    for (QRadioButton* button : {rdo32, rdo64}) {
        button->setEnabled(Allows(Access::Programming));
        connect(button, &QRadioButton::clicked, this, [this, button] { ChangePhraseCount(button == rdo32 ? 32 : 64); });
    }

    QComboBox* cboAlarms = ComboBox("cboAlarms", AlarmRecitalTexts());
    Bind(cboAlarms, reg::AlarmStatusType);

    auto* report = new QWidget;
    auto* grid = new QGridLayout(report);
    std::vector<QCheckBox*> boxes;
    for (const ReportBit& bit : ReportBits)
        boxes.push_back(CheckBox(bit.name, bit.caption));
    TBinding& bitmap = Watch(reg::VoiceReportBitmap, [boxes](const TRegClass& item) {
        for (int bit = 0; QCheckBox * box : boxes)
            box->setChecked((item.AsInteger() >> bit++ & 1) != 0);
    });
    for (int row = 0; QCheckBox * box : boxes) {
        grid->addWidget(box, row % 6, row / 6);
        ++row;
        bitmap.EditedBy(box, [boxes](TRegClass& item) {
            int value = 0;
            for (int bit = 0; const QCheckBox* each : boxes)
                value |= (each->isChecked() ? 1 : 0) << bit++;
            item.SetInteger(value);
        });
    }
    auto* statusColumn = new QVBoxLayout(grpStatusItems);
    statusColumn->addWidget(report);

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addLayout(FormOf({{"Number of Custom Phrases:", Packed({rdo32, rdo64})}, {"Recite Alarms", cboAlarms}}));
    column->addWidget(grpStatusItems);
    column->addStretch();
    return page;
}

QWidget* TfrmTelvoVoice::BuildPhrases()
{
    auto* table = new QWidget;
    auto* grid = new QGridLayout(table);
    int column = 0;
    for (const char* heading : {"Num.", "Description", "Status", "Alarm", "Last Recorded", ""})
        grid->addWidget(new QLabel(heading), 0, column++);
    for (const int phrase : reg::Voices.Elements()) {
        PhraseRow& row = FRows[phrase];
        const QString suffix = QString::number(phrase);
        row = {ValueLabel("lblNum" + suffix, suffix),
               EditBox("txtDescription" + suffix, 24),
               ValueLabel("lblStatus" + suffix, "none"),
               ValueLabel("lblAlarm" + suffix, "none"),
               ValueLabel("lblRecorded" + suffix, "unknown"),
               Button("btnRecord" + suffix, "Record", [this, phrase] { RecordPhrase(phrase); })};
        row.record->setToolTip("Record phrase " + suffix);
        Bind(row.description, reg::VoiceDescription(phrase));
        Watch(reg::VoiceStatusNumber(phrase), [this, &row](const TRegClass& item) {
            const int status = item.AsInteger();
            row.status->setText(status < NotUsedFrom
                                    ? UafCodeToUaf(Map()[reg::VoiceStatusSourceUaf(status)].AsInteger()).UafText
                                    : QString("not used"));
        });
        Watch(reg::VoiceAlarmNumber(phrase), [&row](const TRegClass& item) {
            const int alarm = item.AsInteger();
            row.alarm->setText(alarm < NotUsedFrom ? QString("A,%1").arg(alarm) : QString("not used"));
        });
        Watch(reg::VoiceLastTimeRecorded(phrase), [this, phrase](const TRegClass&) { ShowRecorded(phrase); });
        column = 0;
        for (QWidget* cell : std::initializer_list<QWidget*>{row.number, row.description, row.status, row.alarm,
                                                             row.recorded, row.record})
            grid->addWidget(cell, phrase + 1, column++);
    }
    auto* scroll = Named<QScrollArea>("scrCustom");
    scroll->setWidget(table);
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(320);

    auto* page = new QWidget;
    auto* rows = new QVBoxLayout(page);
    rows->addWidget(scroll);
    rows->addWidget(Command("btnPrint", "Print", Access::StatusOnly, [this] { Print(); }), 0, Qt::AlignLeft);
    return page;
}

QStringList TfrmTelvoVoice::PrintedPhrases() const
{
    QStringList lines;
    for (int phrase = 0; phrase < PhraseCount(); ++phrase) {
        const PhraseRow& row = FRows[phrase];
        lines << QString::number(phrase) + '\t' + PrintedCell(row.description->text(), "-none-", {20, 13, 7}) +
                     PrintedCell(row.status->text(), "?", {7}) + PrintedCell(row.alarm->text(), "?", {7}) +
                     row.recorded->text();
    }
    return lines;
}

void TfrmTelvoVoice::Print()
{
    constexpr int HeadingPoints = 16;
    constexpr int TablePoints = 12;
    TPrintJob job("Voice Configuration Report");
    if (!job.Ask(this) || IsClosed())
        return;
    AddStatusMessage(3, "Printing Voice Configuration Report to " + job.Destination());
    QFont heading("Times New Roman", HeadingPoints, QFont::Bold);
    heading.setFixedPitch(true);
    const TextRun title{heading, {"", "Custom Voice programming for Telvo 7000: '" + Unit().Name() + "'", ""}};
    TextRun table{QFont("Times New Roman", TablePoints),
                  {"Num.\tDescription\t\t\tStatus UAF\tAlarm UAF\tLast Recorded", ""}};
    table.lines += PrintedPhrases();
    if (const Result<> printed = PrintText(job, {title, table}); !printed)
        ShowError(this, printed.Message());
}

QWidget* TfrmTelvoVoice::BuildStatusList()
{
    FSelector->setTitle("Select the Data Points to include in the status report:");
    connect(&FSelector->SelectedList(), &QListWidget::currentRowChanged, this, &TfrmTelvoVoice::ShowItem);
    connect(FSelector, &TfrmUAFSelector::Edited, this, &TfrmTelvoVoice::ShowItem);
    connect(chkCustom, &QCheckBox::clicked, this, &TfrmTelvoVoice::CustomNumberChanged);
    connect(spinNum, &QSpinBox::valueChanged, this, [this] {
        if (!IsFilling())
            CustomNumberChanged();
    });
    auto* itemRow = new QHBoxLayout(grpItem);
    itemRow->addWidget(chkCustom);
    itemRow->addWidget(spinNum);
    itemRow->addStretch();
    grpItem->setObjectName("grpItem");
    grpItem->hide();

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addWidget(FSelector);
    column->addWidget(grpItem);
    return page;
}

void TfrmTelvoVoice::AttachUnit()
{
    LoadStatusList();
    chkCustom->setEnabled(Allows(Access::Programming));
    spinNum->setEnabled(false);
}

void TfrmTelvoVoice::ShowAll()
{
    TUnitScreen::ShowAll();
    const bool pcDialout = PcDialout();
    // When the PC makes the calls, it recites no status report.
    grpStatusItems->setVisible(!pcDialout);
    if (pcDialout && pgVoice->indexOf(FStatusPage) >= 0)
        pgVoice->removeTab(pgVoice->indexOf(FStatusPage));
}

void TfrmTelvoVoice::ShowPhraseRows()
{
    const int count = PhraseCount();
    const bool recordable = PcDialout();
    for (const int phrase : reg::Voices.Elements()) {
        const PhraseRow& row = FRows[phrase];
        for (QWidget* cell :
             std::initializer_list<QWidget*>{row.number, row.description, row.status, row.alarm, row.recorded})
            cell->setVisible(phrase < count);
        row.record->setVisible(phrase < count && recordable);
    }
    spinNum->setMaximum(std::max(0, count - 1));
}

void TfrmTelvoVoice::ShowRecorded(int phrase)
{
    DateTime time;
    if (Settings().options.useDialoutServer)
        time = FileExists(WaveFile(phrase)) ? FileDateTimeOf(WaveFile(phrase)) : DateTime();
    else if (const int seconds = Map()[reg::VoiceLastTimeRecorded(phrase)].AsInteger(); seconds != 0)
        time = TimeOf(Map()[reg::VoiceLastTimeRecorded(phrase)]);
    FRows[phrase].recorded->setText(RecordedText(time));
}

void TfrmTelvoVoice::ChangePhraseCount(int count)
{
    // The button that stands for the count already asks nothing: the unit would erase its phrases for no change.
    if (IsFilling() || !Allows(Access::Programming) || count == LatestInteger(Map()[reg::NumberOfPhrases]))
        return;
    const KeptAlive alive = KeepAlive();
    const bool sure = Confirm(this, "Changing the number of phrases in the Telvo 7000 will erase all current custom "
                                    "voice messages. Are you sure you want to do this?");
    if (IsClosed())
        return;
    if (sure) {
        Map()[reg::NumberOfPhrases].SetInteger(count);
        ShowPhraseRows();
        return;
    }
    const TFilling filling(*this);
    ShowRegister(reg::NumberOfPhrases);
}

void TfrmTelvoVoice::LoadStatusList()
{
    // Each line keeps its own custom number, so that a code without a point shifts nothing.
    std::vector<std::int32_t> codes;
    std::vector<int> numbers;
    for (const int item : reg::VoiceStatuses.Elements()) {
        const std::int32_t code = LatestInteger(Map()[reg::VoiceStatusSourceUaf(item)]);
        if (code == 0)
            break;
        if (!Map().FindUaf(code))
            continue;
        codes.push_back(code);
        numbers.push_back(LatestInteger(Map()[reg::VoiceStatusCustomVoiceNumber(item)]));
    }
    FSelector->SetCodes(codes);
    QListWidget& lines = FSelector->SelectedList();
    for (int row = 0; row < lines.count() && row < std::ssize(numbers); ++row)
        lines.item(row)->setData(CustomNumberRole, numbers[row]);
}

void TfrmTelvoVoice::CommitStatusList()
{
    if (!Allows(Access::Programming))
        return;
    const QListWidget& lines = FSelector->SelectedList();
    FSelector->Store(reg::VoiceStatusSourceUaf);
    // Through the last item, whatever the phrase count, so that no old item survives the list.
    for (const int item : reg::VoiceStatuses.Elements()) {
        const QVariant number = item < lines.count() ? lines.item(item)->data(CustomNumberRole) : QVariant();
        Map()[reg::VoiceStatusCustomVoiceNumber(item)].SetInteger(number.isValid() ? number.toInt() : NoCustomPhrase);
    }
    ShowPhraseRows();
}

void TfrmTelvoVoice::ShowItem()
{
    const QListWidget& lines = FSelector->SelectedList();
    const int row = lines.currentRow();
    if (row < 0 || row >= lines.count()) {
        grpItem->hide();
        return;
    }
    const TFilling filling(*this);
    grpItem->setTitle(QString("Voice Status Item #%1").arg(row));
    grpItem->show();
    const QVariant stored = lines.item(row)->data(CustomNumberRole);
    const int number = stored.isValid() ? stored.toInt() : NoCustomPhrase;
    const bool custom = number < PhraseCount();
    chkCustom->setChecked(custom);
    spinNum->setEnabled(custom && Allows(Access::Programming));
    spinNum->setValue(custom ? number : 0);
}

void TfrmTelvoVoice::CustomNumberChanged()
{
    QListWidget& lines = FSelector->SelectedList();
    const int row = lines.currentRow();
    if (IsFilling() || row < 0 || !Allows(Access::Programming))
        return;
    spinNum->setEnabled(chkCustom->isChecked());
    const int number = chkCustom->isChecked() ? spinNum->value() : NoCustomPhrase;
    lines.item(row)->setData(CustomNumberRole, number);
    // A line stands at its place in the unit only once the list is committed; till then Commit writes it.
    if (!FSelector->Changed())
        Map()[reg::VoiceStatusCustomVoiceNumber(row)].SetInteger(number);
}

void TfrmTelvoVoice::RecordPhrase(int phrase)
{
    const KeptAlive alive = KeepAlive();
    TfrmCustomWave recorder(this);
    recorder.SetDescription(FRows[phrase].description->text());
    recorder.SetDescriptionEditable(Allows(Access::Programming));
    recorder.SetShownFileName(QFileInfo(Unit().Directory()).fileName() + QString("/voice/%1.wav").arg(phrase));
    recorder.Load(WaveFile(phrase));
    const bool saved = recorder.exec() == QDialog::Accepted;
    if (IsClosed() || !saved)
        return;
    if (recorder.Description() != FRows[phrase].description->text() && Allows(Access::Programming))
        FRows[phrase].description->setText(recorder.Description());
    FRows[phrase].recorded->setText(RecordedText(recorder.LastRecorded()));
}

void TfrmTelvoVoice::RecordIdMessage()
{
    const KeptAlive alive = KeepAlive();
    TfrmCustomWave recorder(this);
    recorder.SetDescription(Unit().Name());
    recorder.SetDescriptionEditable(false);
    recorder.SetShownFileName(QFileInfo(Unit().Directory()).fileName() +
                              QString("/voice/%1.wav").arg(IdentificationMessage));
    recorder.Load(WaveFile(IdentificationMessage));
    recorder.exec();
}

void TfrmTelvoVoice::PageChanged(int page)
{
    if (pgVoice->widget(page) == FStatusPage) {
        FSelector->SelectedList().setCurrentRow(-1);
        grpItem->hide();
    }
    const bool phrases = pgVoice->tabText(page) == "Custom Voice";
    btnIdMessage->setVisible(phrases && PcDialout());
    if (phrases) {
        for (const int phrase : reg::Voices.Elements()) {
            for (const int index : reg::Voices.RegistersOf(phrase))
                Map()[index].QueueRead();
        }
    }
}

bool TfrmTelvoVoice::CloseQuery(int result)
{
    return result != Accepted ||
           FSelector->ConfirmClose("The UAF List has changed and not been sent to the unit. Would like to do so now?");
}

} // namespace telvo::manager
