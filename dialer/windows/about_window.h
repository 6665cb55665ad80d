#pragma once

#include "dialer/server/dial_server.h"
#include "platform/core/timer.h"

#include <QWidget>

class QPushButton;
class QTabWidget;

namespace telvo::dialer {

class TDiagnosticPage;

/// The versions, and the state of the running server page by page. It frees itself when it closes.
class TFrmAbout : public QWidget {
    Q_OBJECT

public:
    static constexpr auto VersionPage = "tsVersion";
    static constexpr auto StatusPage = "tsStatus";

    TFrmAbout(TDialServer& server, QWidget& mainWindow);

    void ShowPage(const QString& name);

private:
    TDiagnosticPage& ActivePage() const;
    void TakePageChange();
    void RefreshPage();

    QTabWidget* const pcPages;
    QPushButton* const btnRefresh;
    Timer Tmr;
};

} // namespace telvo::dialer
