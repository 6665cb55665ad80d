#include "dialer/windows/status_page.h"

#include "dialer/windows/named.h"
#include "kits/siren/alarm_texts.h"
#include "platform/core/date_text.h"
#include "platform/ui/desktop.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QTableWidget>

#include <map>

namespace telvo::dialer {
namespace {

enum Column { UnitName, AlarmName, Status, AlarmId, Ack, Cancel, Delete, Qued, Delivered };

const QStringList Headers = {"UnitName", "AlarmName", "Status", "AlarmId",  "Ack",
                             "Cancel",   "Delete",    "Qued",   "Delivered"};
/// A column grows beyond this when its texts need it.
constexpr int Widths[] = {90, 87, 64, 46, 28, 37, 39, 78, 78};
const std::map<int, AlarmFlags> FlagColumns = {{Ack, AckFlag}, {Cancel, CancelFlag}, {Delete, DeleteFlag}};

constexpr QColor MarkSet(0, 128, 0);
constexpr QColor MarkNotSet(255, 0, 0);

QString StatusText(const TQueEntry& entry)
{
    if (entry.status == as_Acked)
        return "Acked";
    return entry.status == as_SelfAcked ? "SelfAcked" : AlarmConditionToStr(entry.alarm.alarmCondition);
}

QString TimeText(DateTime time)
{
    return time.IsZero() ? QString() : FormatDateTime(u"m/d h:mm AM/PM", time);
}

} // namespace

TStatusPage::TStatusPage(TAlarms& engine) : FEngine(engine), grdStatus(Named<QTableWidget>("grdStatus"))
{
    grdStatus->setColumnCount(static_cast<int>(Headers.size()));
    grdStatus->setHorizontalHeaderLabels(Headers);
    grdStatus->horizontalHeader()->setStretchLastSection(true);
    grdStatus->verticalHeader()->hide();
    grdStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdStatus->setSelectionMode(QAbstractItemView::NoSelection);
    grdStatus->setTabKeyNavigation(false);
    grdStatus->setWordWrap(false);
    connect(grdStatus, &QTableWidget::cellClicked, this, &TStatusPage::TakeClick);
    (new QVBoxLayout(this))->addWidget(grdStatus);
}

void TStatusPage::FillStatusGrid()
{
    const std::vector<int>& ids = FEngine.Que().Ids();
    grdStatus->setRowCount(std::max(FEngine.Que().Count(), 1));
    for (int row = 0; row < grdStatus->rowCount(); ++row)
        FillRow(row, ids.empty() ? nullptr : FEngine.Que().FindAlarm(ids[row]));
    grdStatus->resizeColumnsToContents();
    for (int column = 0; const int width : Widths) {
        grdStatus->setColumnWidth(column, std::max(width, grdStatus->columnWidth(column)));
        ++column;
    }
    grdStatus->show();
}

void TStatusPage::FillRow(int row, const TQueEntry* entry)
{
    const TQueEntry blank;
    const TQueEntry& shown = entry ? *entry : blank;
    SetCell(row, UnitName, shown.alarm.unitName);
    SetCell(row, AlarmName, shown.alarm.alarmName);
    SetCell(row, Status, entry ? StatusText(shown) : QString());
    SetCell(row, AlarmId, entry ? QString::number(shown.id) : QString());
    SetCell(row, Qued, TimeText(shown.queuedAt));
    SetCell(row, Delivered, TimeText(shown.finishedAt));
    for (const auto& [column, flag] : FlagColumns) {
        SetCell(row, column, Headers[column]);
        grdStatus->item(row, column)->setForeground(Qt::black);
        grdStatus->item(row, column)->setBackground(shown.flags & flag ? MarkSet : MarkNotSet);
    }
}

void TStatusPage::UpdateStatusColumn()
{
    const int count = FEngine.Que().Count();
    grdStatus->setVisible(count > 0);
    if (count == 0)
        return;
    if (grdStatus->rowCount() != count)
        FillStatusGrid();
    for (int row = 0; row < count; ++row) {
        const TQueEntry* entry = EntryOfRow(row);
        SetCell(row, Status, entry ? StatusText(*entry) : "*****");
    }
}

void TStatusPage::TakeClick(int row, int column)
{
    if (!FlagColumns.contains(column))
        return;
    const TQueEntry* entry = EntryOfRow(row);
    // The queue's signal has the grid filled anew, with the mark set.
    if (!entry)
        Beep();
    else if (column == Delete || grdStatus->item(row, Status)->text() == AlarmConditionToStr(ac_InAlarm))
        FEngine.SetAlarmFlags(entry->id, FlagColumns.at(column), true);
}

void TStatusPage::SetCell(int row, int column, const QString& text)
{
    if (!grdStatus->item(row, column))
        grdStatus->setItem(row, column, new QTableWidgetItem);
    grdStatus->item(row, column)->setText(text);
}

const TQueEntry* TStatusPage::EntryOfRow(int row)
{
    const QTableWidgetItem* id = grdStatus->item(row, AlarmId);
    return id ? FEngine.Que().FindAlarm(id->text().toInt()) : nullptr;
}

} // namespace telvo::dialer
