#include "viewers/shell/controls.h"

#include "platform/ui/date_time_typing.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace telvo::viewers {

QPushButton* AddButton(QBoxLayout& layout, const QString& name, const QString& caption, std::function<void()> clicked)
{
    auto* button = Named<QPushButton>(name, caption);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, std::move(clicked));
    layout.addWidget(button);
    return button;
}

QLabel* AddCount(QBoxLayout& layout, const QString& name, const QString& caption)
{
    auto* count = Named<QLabel>(name, "0");
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(caption));
    row->addWidget(count, 1);
    layout.addLayout(row);
    return count;
}

QFrame* NewPanel(const QString& name)
{
    auto* panel = Named<QFrame>(name);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    // Set role by role, or the window's grey would be inherited.
    QPalette palette;
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText})
        palette.setColor(role, QApplication::palette().color(role));
    panel->setPalette(palette);
    return panel;
}

TChoiceList::TChoiceList(int limit) : FLimit(limit)
{
    setSelectionMode(ExtendedSelection);
    setSortingEnabled(true);
    connect(this, &QListWidget::itemSelectionChanged, this, &TChoiceList::TakeSelection);
}

void TChoiceList::AddLine(const QString& text, std::size_t record)
{
    auto* line = new QListWidgetItem(text);
    line->setData(Qt::UserRole, qulonglong{record});
    addItem(line);
}

void TChoiceList::RemoveLines()
{
    ChooseNothing();
    clear();
}

void TChoiceList::ChooseNothing()
{
    const QSignalBlocker quiet(this);
    clearSelection();
    FChosen.clear();
}

void TChoiceList::TakeSelection()
{
    const auto recordOf = [](const QListWidgetItem* line) { return line->data(Qt::UserRole).toULongLong(); };
    // Those chosen before keep their places.
    std::set<std::size_t> chosen;
    for (const QListWidgetItem* line : selectedItems()) {
        if (FChosen.contains(recordOf(line)))
            chosen.insert(recordOf(line));
    }
    bool exceeded = false;
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem* line = item(row);
        if (!line->isSelected() || chosen.contains(recordOf(line)))
            continue;
        if (chosen.size() < FLimit) {
            chosen.insert(recordOf(line));
        } else {
            const QSignalBlocker quiet(this);
            line->setSelected(false);
            exceeded = true;
        }
    }
    if (exceeded)
        emit LimitExceeded();
    if (std::exchange(FChosen, chosen) != chosen)
        emit ChoiceChanged();
}

void TChoiceList::mouseDoubleClickEvent(QMouseEvent*)
{
    if (count() == 0)
        return;
    const int last = std::min(count(), static_cast<int>(FLimit)) - 1;
    selectionModel()->select(QItemSelection(model()->index(0, 0), model()->index(last, 0)),
                             QItemSelectionModel::ClearAndSelect);
    emit FirstLinesChosen();
}

TTimeFrameGroup::TTimeFrameGroup()
    : QGroupBox("DateTime"),
      dtpFromDate(Named<QDateEdit>("dtpFromDate")),
      dtpFromTime(Named<QTimeEdit>("dtpFromTime")),
      dtpToDate(Named<QDateEdit>("dtpToDate")),
      dtpToTime(Named<QTimeEdit>("dtpToTime"))
{
    auto* grid = new QGridLayout(this);
    const auto addRow = [&](int row, const QString& caption, QDateEdit* date, QTimeEdit* time) {
        date->setTimeSpec(Qt::UTC);
        date->setDisplayFormat("M/d/yyyy");
        date->setCalendarPopup(true);
        time->setTimeSpec(Qt::UTC);
        time->setDisplayFormat("h:mm:ss AP");
        TypeOverWholeSelection(*date);
        TypeOverWholeSelection(*time);
        grid->addWidget(new QLabel(caption), row, 0);
        grid->addWidget(date, row, 1);
        grid->addWidget(time, row, 2);
    };
    addRow(0, "From", dtpFromDate, dtpFromTime);
    addRow(1, "To", dtpToDate, dtpToTime);
    grid->setColumnStretch(3, 1);
    SetFrame(TimeFrame::Now());
}

void TTimeFrameGroup::SetFrame(const TimeFrame& frame)
{
    const auto wholeSeconds = [](QTime time) { return time.addMSecs(-time.msec()); };
    dtpFromDate->setDate(frame.from.ToQDate());
    dtpFromTime->setTime(wholeSeconds(frame.from.ToQTime()));
    dtpToDate->setDate(frame.to.ToQDate());
    dtpToTime->setTime(wholeSeconds(frame.to.ToQTime()));
}

TimeFrame TTimeFrameGroup::Frame() const
{
    using namespace std::chrono_literals;
    return {DateTime::FromQt(dtpFromDate->date(), dtpFromTime->time()),
            DateTime::FromQt(dtpToDate->date(), dtpToTime->time()) + 999ms};
}

void TTimeFrameGroup::ShowTimes(bool shown)
{
    dtpFromTime->setVisible(shown);
    dtpToTime->setVisible(shown);
}

} // namespace telvo::viewers
