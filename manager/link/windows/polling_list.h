#pragma once

#include "platform/messages/message_window.h"

#include <QDialog>

#include <map>
#include <utility>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace telvo::manager {

/// "Register Polling List": what the polling thread reads, and how often.
class TfrmPollingList : public QDialog {
    Q_OBJECT

public:
    explicit TfrmPollingList(QWidget* parent);

    /// For the polling thread's WM_POLL_ADDED and WM_POLL_REMOVED.
    WindowHandle Handle() const { return FWindow.Handle(); }

private:
    void TakePoll(const Message& message);
    void ShowCount();

    QTreeWidget* FList;
    QLabel* FCount;
    /// By unit id and register index.
    std::multimap<std::pair<int, int>, QTreeWidgetItem*> FRows;
    TMessageWindow FWindow;
};

} // namespace telvo::manager
