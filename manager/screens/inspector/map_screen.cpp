#include "manager/screens/inspector/map_screen.h"

#include "manager/base/core/private_messages.h"
#include "manager/base/core/unit_ini.h"
#include "manager/base/windows/controls.h"
#include "manager/screens/frame/fields.h"
#include "manager/screens/inspector/force_change.h"
#include "manager/screens/inspector/raw_bytes.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

namespace telvo::manager {
namespace {

const QString Section = "Map";
const QString SelectionKey = "RegNum";

constexpr std::pair<int, const char*> Jumps[] = {
    {reg::ClockMonth, "Diagnostics"},
    {reg::Destinations.first, "Dialout Destinations"},
    {reg::PointLabels.first, "IO Points(Local Mem)"},
    {reg::Alarms.first, "Alarms"},
    {reg::Pids.first, "PID"},
    {reg::MeterRuns.first, "Gas Flow"},
    {reg::PointValues.first, "IO Points(Shared Mem)"},
    {reg::LadderBits.first, "Ladder Bits"},
    {reg::LadderTimer.first, "Ladder Timers"},
    {reg::LadderCounter.first, "Ladder Counters"},
    {reg::Voices.first, "Voice Information"},
    {reg::LadderVariable.first, "Ladder Variables"},
    {reg::CVariable.first, "C Variables"},
};

QString LineOf(int index, const QString& name)
{
    return QString::number(index + 1) + ": " + name;
}

} // namespace

TfrmTelvoMap::TfrmTelvoMap(const ScreenContext& context)
    : TUnitScreen(context, "frmTelvoMap", Section),
      lstRegisters(Named<QListWidget>("lstRegisters")),
      lblLastRead(ValueLabel("lblLastRead")),
      lblAddress(ValueLabel("lblAddress")),
      lblLength(ValueLabel("lblLength")),
      lblType(ValueLabel("lblType")),
      lblReadPending(ValueLabel("lblReadPending")),
      lblWritePending(ValueLabel("lblWritePending")),
      lblRawData(ValueLabel("lblRawData")),
      lblChangeData(ValueLabel("lblChangeData"))
{
    setWindowTitle("Telvo 7000 Register Map Inspector");
    lstRegisters->setUniformItemSizes(true);
    lstRegisters->setMinimumSize(fontMetrics().averageCharWidth() * 48, fontMetrics().height() * 20);
    for (const TRegClass& item : Map())
        lstRegisters->addItem(LineOf(item.Index(), item.Name()));
    connect(lstRegisters, &QListWidget::currentRowChanged, this, &TfrmTelvoMap::ShowSelected);

    const auto read = [this] {
        if (TRegClass* item = Selected())
            item->QueueRead();
    };
    const auto change = [this] {
        if (TRegClass* item = Selected())
            TfrmForceChange(*item, this).exec();
    };
    auto* grid = new QGridLayout(this);
    grid->addLayout(FormOf({{"&Jump:", BuildJumpList()}}), 0, 0);
    grid->addWidget(lstRegisters, 1, 0);
    grid->addLayout(BuildDetails(), 1, 1);
    grid->addLayout(ButtonRow({Command("btnForceRead", "Force Read", Access::Unknown, read),
                               Command("btnForceChange", "Force Change", Access::Administrator, change)}),
                    2, 0, 1, 2);
    SetFieldVisible(lblChangeData, false);
}

QComboBox* TfrmTelvoMap::BuildJumpList()
{
    QComboBox* cboJump = ComboBox("cboJump", {});
    for (const auto& [index, name] : Jumps)
        cboJump->addItem(LineOf(index, name), index);
    cboJump->setCurrentIndex(-1);
    connect(cboJump, &QComboBox::activated, this, [this, cboJump] {
        lstRegisters->setCurrentRow(cboJump->currentData().toInt());
        lstRegisters->scrollToItem(lstRegisters->currentItem(), QAbstractItemView::PositionAtTop);
    });
    return cboJump;
}

QLayout* TfrmTelvoMap::BuildDetails()
{
    for (QLabel* bytes : {lblRawData, lblChangeData}) {
        bytes->setWordWrap(true);
        bytes->setMinimumWidth(fontMetrics().horizontalAdvance("12:00:00 PM on Wednesday, September 30, 2000 "));
    }
    return FormOf({{"Last Read:", lblLastRead},
                   {"Address:", lblAddress},
                   {"Length:", lblLength},
                   {"Type:", lblType},
                   {"Read Pending:", lblReadPending},
                   {"Write Pending:", lblWritePending},
                   {"Raw Data:", lblRawData},
                   {"Change Data:", lblChangeData}});
}

void TfrmTelvoMap::AttachUnit()
{
    Map().AddQueueListener(Handle());
    if (const int index = ReadUnitIniInteger(Unit().Directory(), Section, SelectionKey, reg::None);
        TTelvoMap::HasRegister(index))
        lstRegisters->setCurrentRow(index);
}

void TfrmTelvoMap::FormClose()
{
    WriteUnitIniInteger(Unit().Directory(), Section, SelectionKey, lstRegisters->currentRow());
    Map().RemoveQueueListener(Handle());
}

void TfrmTelvoMap::ShowRegister(int index)
{
    if (index == lstRegisters->currentRow())
        ShowSelected();
}

void TfrmTelvoMap::HandleMessage(const Message& message)
{
    if (QList{WM_REG_READ_QUEUED, WM_REG_WRITE_QUEUED, WM_REG_WRITE_DONE}.contains(message.number))
        ShowRegister(static_cast<int>(message.lParam));
}

TRegClass* TfrmTelvoMap::Selected() const
{
    const int index = lstRegisters->currentRow();
    return TTelvoMap::HasRegister(index) ? &Map()[index] : nullptr;
}

void TfrmTelvoMap::ShowSelected()
{
    const TRegClass* item = Selected();
    if (!item)
        return;
    const bool writePending = item->WritePending();
    lblLastRead->setText(item->LastReadText(R"(h:nn:ss AM/PM" on "dddd, mmmm d, yyyy)"));
    lblAddress->setText(item->AddressText());
    lblLength->setNum(item->Length());
    lblType->setText(item->TypeName());
    lblReadPending->setText(item->ReadQueued() || item->BackgroundReadQueued() ? "Yes" : "No");
    lblWritePending->setText(writePending ? "Yes" : "No");
    lblRawData->setText(RawBytesText(*item, item->GetBytes()));
    lblChangeData->setText(RawBytesText(*item, item->PendingBytes()));
    SetFieldVisible(lblChangeData, writePending);
}

} // namespace telvo::manager
