#pragma once

#include "manager/link/lines/lines.h"
#include "manager/link/windows/snooper.h"
#include "platform/messages/message_window.h"

#include <QDialog>

#include <map>

class QLabel;
class QTabBar;

namespace telvo::manager {

/// "Port Status": the statistics of one port, and its snooper.
class TfrmPortStatus : public QDialog {
    Q_OBJECT

public:
    TfrmPortStatus(TLines& lines, QWidget* parent);

    /// For the port threads' statistics and snooped bytes.
    WindowHandle Handle() const { return FWindow.Handle(); }

    /// Shows it as it was left; only raises it when it is open already.
    void Open();
    void SelectPort(int portIndex);
    /// Also starts the snooper.
    void Snoop(int portIndex);

    /// Also writes how it was left to the settings file, whether it is open or not.
    void done(int result) override;

signals:
    void PollingListRequested();

private:
    struct Stored {
        int top = 1;
        int left = 1;
        int port = 0;
        bool snooping = false;
    };

    QLayout* BuildStatistics();
    void Take(const Message& message);
    void Refresh();
    void ShowPortLine();
    QString PortUsage(const TPortSettings& port) const;
    void ShowSnooper(bool shown);
    void PostToPort(Message message) const;
    void SilencePorts() const;

    TLines& FLines;
    /// Kept here, since saving the manager's settings erases these keys.
    Stored FStored;
    QTabBar* FTabs;
    QLabel* FPortLine;
    TSnooper* FSnooper;
    std::map<MessageNumber, QLabel*> FValues;
    MessageParam FNormalQueue = 0;
    MessageParam FHighQueue = 0;
    TMessageWindow FWindow;
};

} // namespace telvo::manager
