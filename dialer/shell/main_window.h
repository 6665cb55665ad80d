#pragma once

#include "dialer/base/operator.h"
#include "dialer/server/dial_server.h"
#include "dialer/windows/about_window.h"
#include "dialer/windows/setup_dialog.h"
#include "platform/messages/message_window.h"
#include "platform/serial/device_line.h"

#include <QMainWindow>
#include <QPointer>

namespace telvo {
class TStatusList;
}

namespace telvo::dialer {

inline constexpr auto MainWindowClass = "TfrmMain";
inline constexpr auto MainCaption = "Telvo 7000 Ringhost";

/// The status list and the port's status, over the server that it owns.
class TfrmMain : public QMainWindow, private IOperator {
    Q_OBJECT

public:
    TfrmMain();
    ~TfrmMain() override;

    /// Starts the server and serves events until the window closes. Returns the program's exit code.
    int Run();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class State { Starting, Running, Closing };

    bool Ask(const QString& question) override;
    void Alert(const QString& text) override;
    void EndProgram(const QString& reason) override;

    void CreateStatusViews();
    void CreateMenus();
    void ShowSetup();
    void ShowAbout(const QString& page);
    void TakeMessage(const Message& message);
    void CloseIfUnused();
    bool MayClose();
    void BeginClosing();

    State FState = State::Starting;
    int FExitCode = 0;
    TStatusList* const lbStatus;
    TDeviceLine FLine;
    TDialServer FServer{FLine, *this};
    TMessageWindow FMessages;
    QPointer<TfrmSetups> FSetups;
    QPointer<TFrmAbout> FAbout;
};

} // namespace telvo::dialer
