#include "dialer/windows/about_window.h"

#include "common/status/windows/window_style.h"
#include "dialer/windows/named.h"
#include "dialer/windows/plain_pages.h"
#include "dialer/windows/que_page.h"
#include "dialer/windows/status_page.h"
#include "platform/ui/desktop.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTabWidget>

namespace telvo::dialer {
namespace {

constexpr QSize InitialSize{800, 500};

} // namespace

TFrmAbout::TFrmAbout(TDialServer& server, QWidget& mainWindow)
    : QWidget(&mainWindow, Qt::Window),
      pcPages(Named<QTabWidget>("pcPages")),
      btnRefresh(Named<QPushButton>("btnRefresh", "Refresh")),
      Tmr(std::chrono::seconds(1), [this] { ActivePage().Update(); })
{
    setObjectName("FrmAbout");
    setWindowTitle("Telvo 7000 Ringhost - About");
    setAttribute(Qt::WA_DeleteOnClose);
    PaintGrey(*this);
    resize(InitialSize);
    // Below the main window, frame to frame.
    const QRect main = FrameOfWindow(mainWindow);
    MoveFrameTo(*this, {main.left(), main.bottom() + 1});

    TAlarms& engine = server.Engine();
    const std::pair<QString, TDiagnosticPage*> pages[] = {{"Version", CreateVersionPage(server)},
                                                          {"Memory", CreateMemoryPage()},
                                                          {"Automation", CreateAutomationPage(server.Clients())},
                                                          {"Ports", CreatePortsPage(engine)},
                                                          {"Que", new TQuePage(engine)},
                                                          {"Units", CreateUnitsPage(engine)},
                                                          {"Status", new TStatusPage(engine)},
                                                          {"Tasks", CreateTasksPage(engine.Tasks())}};
    for (const auto& [caption, page] : pages) {
        page->setObjectName("ts" + caption);
        pcPages->addTab(page, caption);
    }

    auto* btnClose = Named<QPushButton>("btnClose", "C&lose");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcPages);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    buttons->addWidget(btnRefresh);

    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(btnRefresh, &QPushButton::clicked, this, &TFrmAbout::RefreshPage);
    connect(pcPages, &QTabWidget::currentChanged, this, &TFrmAbout::TakePageChange);
    connect(&engine.Que(), &TQue::Changed, this, &TFrmAbout::RefreshPage);
    TakePageChange();
    Tmr.Start();
}

void TFrmAbout::ShowPage(const QString& name)
{
    pcPages->setCurrentWidget(findChild<QWidget*>(name));
    BringToFront(*this);
}

TDiagnosticPage& TFrmAbout::ActivePage() const
{
    return *static_cast<TDiagnosticPage*>(pcPages->currentWidget());
}

void TFrmAbout::TakePageChange()
{
    btnRefresh->setEnabled(ActivePage().CanRefresh());
    ActivePage().Update();
    RefreshPage();
}

void TFrmAbout::RefreshPage()
{
    ActivePage().Refresh();
}

} // namespace telvo::dialer
