#include "manager/link/windows/polling_list.h"

#include "manager/base/core/private_messages.h"
#include "manager/base/windows/controls.h"
#include "manager/link/port/polling_control.h"
#include "manager/link/registers/register_names.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace telvo::manager {
namespace {

/// Up to this many polls fit without a scroll bar.
constexpr int RowsInView = 10;

} // namespace

TfrmPollingList::TfrmPollingList(QWidget* parent)
    : QDialog(parent),
      FList(Named<QTreeWidget>("lstPolls")),
      FCount(ValueLabel("lblCount")),
      FWindow([this](const Message& message) { TakePoll(message); })
{
    setObjectName("frmPollingList");
    setWindowTitle("Register Polling List");
    FList->setHeaderLabels({"Unit Name:", "Register:", "Freq. (ms):"});
    FList->setRootIsDecorated(false);
    FList->setUniformRowHeights(true);
    FList->header()->setStretchLastSection(false);
    FList->header()->setSectionResizeMode(QHeaderView::Stretch);
    FList->header()->setSectionResizeMode(FList->columnCount() - 1, QHeaderView::Fixed);
    QPushButton* ok = Button("btnOK", "OK", [this] { close(); });
    ok->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(FList, 0, 0, 1, 2);
    layout->addWidget(FCount, 1, 0);
    layout->addWidget(ok, 1, 1, Qt::AlignRight);
    // Tall enough for every row up to the point where the scroll bar appears.
    const auto* probe = new QTreeWidgetItem(FList, {"0"});
    FList->setMinimumHeight(FList->header()->sizeHint().height() + RowsInView * FList->sizeHintForRow(0) +
                            2 * FList->frameWidth());
    delete probe;
    resize(520, minimumSizeHint().height());
    ShowCount();
}

void TfrmPollingList::TakePoll(const Message& message)
{
    const auto* poll = message.Record<PollRecord>();
    if (!poll || !poll->unit || !TTelvoMap::HasRegister(poll->registerIndex))
        return;
    const std::pair key(poll->unit->Id(), poll->registerIndex);
    if (message.number == WM_POLL_ADDED) {
        const TTelvoMap& map = poll->unit->Map();
        // At a first connect the polls come before the name has been read.
        const QString name = map[reg::UnitName].AsString();
        FRows.emplace(key, new QTreeWidgetItem(FList, {name.isEmpty() ? poll->unit->Name() : name,
                                                       map[poll->registerIndex].Name(),
                                                       QString::number(poll->interval.count())}));
    } else if (const auto [first, end] = FRows.equal_range(key); first != end) {
        // The latest of the same poll goes first.
        const auto row = std::prev(end);
        delete row->second;
        FRows.erase(row);
    }
    ShowCount();
}

void TfrmPollingList::ShowCount()
{
    FList->setVerticalScrollBarPolicy(std::ssize(FRows) > RowsInView ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    FCount->setText(QString("%1 registers being polled.").arg(FRows.size()));
}

} // namespace telvo::manager
