#include "manager/shell/windows/main_window.h"

#include "datalib/protocol.h"
#include "manager/base/core/settings.h"
#include "manager/base/windows/controls.h"
#include "manager/base/windows/status_memo.h"
#include "manager/shell/core/inactivity_watch.h"
#include "platform/ui/desktop.h"
#include "platform/ui/icons.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>

namespace telvo::manager {
namespace {

using enum MainCommand;

constexpr QSize DesignedSize{490, 400};
constexpr int LeastHeight = 185;
constexpr int Margin = 3;
constexpr std::chrono::milliseconds AlarmBlinkInterval{750};

struct MenuItem {
    const char* menu;
    const char* caption;
    MainCommand command;
};

constexpr MenuItem MenuItems[] = {
    {"&File", "&RTUs...", Units},
    {"&File", "&Options...", Options},
    {"&File", "E&xit", Exit},
    {"&Real-Time", "&Run...", RunScreen},
    {"&Real-Time", "&Editor...", EditScreen},
    {"&Control", "&C Editor...", CEditor},
    {"&Control", "&Ladder Editor...", LadderEditor},
    {"H&istory", "View &Alarms...", Alarms},
    {"H&istory", "View &Data...", ViewData},
    {"H&istory", "View &Events...", ViewEvents},
    {"&Polling", "&Enable", TogglePolling},
    {"&Polling", "&Schedule...", PollingSchedule},
    {"&Polling", "&Results...", PollingResults},
    {"&Polling", "Se&tup...", PollingSetup},
    {"Co&mm", "&Port Status...", PortStatus},
    {"Co&mm", "&Setup...", PortSetup},
    {"&Help", "&Contents", HelpContents},
    {"&Help", "&Version Information", VersionInformation},
    {"&Help", "&About", About},
};

struct BarButton {
    const char* name;
    const char* caption;
    Icon icon;
    MainCommand command;
};

constexpr BarButton BarButtons[] = {
    {"btnRTUs", "RTUs", Icon::Unit, Units},
    {"btnRealTime", "R.T.", Icon::Screen, RunScreen},
    {"btnLadder", "Ladder", Icon::Ladder, LadderEditor},
    {"btnC", "C", Icon::Code, CEditor},
    {"btnHistory", "History", Icon::Chart, ViewData},
    {"btnAlarms", "Alarms", Icon::Alarm, Alarms},
    {"btnPolling", "Polling", Icon::Clock, Polling},
};

QWidget* Panel(const QColor& colour)
{
    auto* panel = new QWidget;
    FillWith(*panel, colour);
    return panel;
}

template <typename Layout>
Layout* TightLayout(QWidget* widget, int margin = Margin)
{
    auto* layout = new Layout(widget);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(margin);
    return layout;
}

/// Takes the height that is left, and shows nothing when that is too little to read.
class TMessageArea : public QWidget {
public:
    TMessageArea()
    {
        FMemo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
        auto* layout = TightLayout<QVBoxLayout>(this, 0);
        layout->addWidget(FCaption);
        layout->addWidget(FMemo, 1);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        constexpr int LeastMemoHeight = 20;
        const bool fits = height() >= FCaption->sizeHint().height() + LeastMemoHeight;
        FCaption->setVisible(fits);
        FMemo->setVisible(fits);
    }

private:
    QLabel* FCaption = new QLabel("Messages:");
    TStatusMemo* FMemo = Named<TStatusMemo>("memoMessages");
};

} // namespace

TfrmHCCMain::TfrmHCCMain() : FAlarmBlink(AlarmBlinkInterval, [this] { FAlarmLight->SwapColours(); })
{
    setObjectName("frmHCCMain");
    setWindowTitle(ServerWindowCaption);
    BuildMenus();

    QWidget* body = Panel(WindowColour(*this));
    auto* content = TightLayout<QVBoxLayout>(body);
    content->addWidget(FOpenUnits);
    content->addWidget(new TMessageArea, 1);

    setCentralWidget(new QWidget);
    auto* layout = TightLayout<QVBoxLayout>(centralWidget(), 0);
    layout->addWidget(BuildLightBar());
    layout->addWidget(BuildButtonBar());
    layout->addWidget(body, 1);
    setFixedWidth(DesignedSize.width());
    setMinimumHeight(LeastHeight);
    resize(DesignedSize);
}

void TfrmHCCMain::BuildMenus()
{
    QMenu* menu = nullptr;
    for (const MenuItem& item : MenuItems) {
        if (!menu || menu->title() != item.menu)
            menu = menuBar()->addMenu(item.menu);
        QAction* action = menu->addAction(item.caption);
        action->setVisible(item.command != VersionInformation);
        if (item.command == TogglePolling) {
            FEnablePolling = action;
            action->setCheckable(true);
            // The mark follows the schedule, not the click.
            connect(action, &QAction::triggered, action, &QAction::toggle);
        }
        connect(action, &QAction::triggered, this, [this, &item] { emit Commanded(item.command); });
    }
}

QWidget* TfrmHCCMain::BuildLightBar()
{
    QWidget* bar = Panel(Qt::black);
    auto* row = TightLayout<QHBoxLayout>(bar);
    for (int index = 0; index < PortCount; ++index) {
        TPortLight* light = FPortLights[index] = new TPortLight(index);
        row->addWidget(light);
        connect(light, &TLight::DoubleClicked, this, [this, light, index] {
            if (light->IsCovered())
                emit Commanded(PortStatus);
            else
                emit PortLightChosen(index);
        });
    }
    row->addStretch();
    for (TLight* light : {FTimeLight, FAlarmLight, FPollingLight})
        row->addWidget(light);
    FTimeLight->hide();
    SetAlarmLight(false, false);
    connect(FAlarmLight, &TLight::DoubleClicked, this, [this] { emit Commanded(Alarms); });
    connect(FPollingLight, &TLight::DoubleClicked, this, [this] { emit Commanded(Polling); });
    return bar;
}

QWidget* TfrmHCCMain::BuildButtonBar()
{
    QWidget* bar = Panel(Qt::black);
    auto* row = TightLayout<QHBoxLayout>(bar);
    for (const BarButton& entry : BarButtons) {
        auto* button = Named<QToolButton>(entry.name);
        button->setText(entry.caption);
        button->setIcon(IconOf(entry.icon));
        button->setIconSize({20, 20});
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        button->setPalette(palette());
        row->addWidget(button, 1);
        connect(button, &QToolButton::clicked, this, [this, &entry] { emit Commanded(entry.command); });
    }
    return bar;
}

void TfrmHCCMain::RestoreFromSettings()
{
    const QRect stored = Settings().mainWindow;
    RestorePlace(*this, MainWindowPlace(stored, DesignedSize, screen()->virtualSize()), stored);
    FPlaced = true;
    NotePlace();
}

void TfrmHCCMain::NotePlaceLater()
{
    // Once the move or resize under way is done: a window moved in to be on screen is moved and sized in steps, and
    // only after the last does it know that it still stands where it was put.
    QMetaObject::invokeMethod(this, &TfrmHCCMain::NotePlace, Qt::QueuedConnection);
}

void TfrmHCCMain::NotePlace()
{
    if (FPlaced)
        Settings().mainWindow = PlaceOf(*this);
}

void TfrmHCCMain::SetCommLight(int portIndex, CommLight state)
{
    if (IsPortIndex(portIndex))
        FPortLights[portIndex]->SetState(state);
}

void TfrmHCCMain::EndBlink(int portIndex)
{
    FPortLights.at(portIndex)->BlinkTimerExpired();
}

void TfrmHCCMain::SetAlarmLight(bool visible, bool blinking)
{
    FAlarmLight->setVisible(visible);
    if (!blinking || !FAlarmBlink.IsActive())
        FAlarmLight->Light(lamp::Yellow, blinking ? "Alarms Exist" : "Cleared Alarms Exist");
    FAlarmBlink.SetActive(blinking);
}

void TfrmHCCMain::UpdatePollingLight(bool enabled, bool hasPolls)
{
    FEnablePolling->setChecked(enabled);
    if (!enabled)
        FPollingLight->Light(lamp::Off);
    else if (hasPolls)
        FPollingLight->Light(lamp::Blue, "Polling is enabled.");
    else
        FPollingLight->Light(lamp::Yellow, "Polling is enabled, but there are no polls defined.");
}

void TfrmHCCMain::ArmTimeLight(bool inUse, int minutes)
{
    FTimeLight->setVisible(inUse);
    FTimeLight->setNum(minutes);
    FTimeLight->Light(lamp::DimGreen, MinutesRemainingText(minutes));
}

void TfrmHCCMain::ShowTimeLeft(int minutes, const QString& hint)
{
    constexpr int PlentyOfMinutes = 6;
    constexpr int LastMinutes = 2;
    FTimeLight->setNum(minutes);
    if (minutes >= PlentyOfMinutes)
        FTimeLight->Light(lamp::DimGreen, hint);
    else
        FTimeLight->Light(minutes < LastMinutes ? lamp::Red : lamp::Yellow, hint);
}

void TfrmHCCMain::ShowClosingStatus(const QString& text)
{
    // Several units may be named, so the text wraps rather than being cut at the window's edge.
    if (!FClosingStatus) {
        FClosingStatus = new QLabel;
        FClosingStatus->setObjectName("lblClosing");
        FClosingStatus->setWordWrap(true);
        statusBar()->addWidget(FClosingStatus, 1);
    }
    FClosingStatus->setText(text);
    statusBar()->repaint();
}

void TfrmHCCMain::closeEvent(QCloseEvent* event)
{
    event->ignore();
    emit Commanded(Exit);
}

} // namespace telvo::manager
