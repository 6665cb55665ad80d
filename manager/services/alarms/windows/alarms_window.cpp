#include "manager/services/alarms/windows/alarms_window.h"

#include "manager/base/core/application.h"
#include "manager/base/core/settings.h"
#include "manager/base/windows/controls.h"
#include "manager/base/windows/text_grid.h"
#include "manager/services/alarms/windows/alarm_panel.h"
#include "manager/services/alarms/windows/audible_page.h"
#include "manager/services/alarms/windows/logging_page.h"
#include "platform/core/date_text.h"
#include "platform/ui/desktop.h"

#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

namespace telvo::manager {

namespace {
constexpr QSize DesignedSize{780, 520};
constexpr int LeastHeight = 200;
constexpr int NoEventCode = -1;
} // namespace

TfrmAlarms::TfrmAlarms(TCurrentAlarms& alarms, std::unique_ptr<TWavePlayer> player, QWidget* parent)
    : QWidget(parent, Qt::Window),
      FAlarms(alarms),
      FPages(Named<QTabWidget>("pages")),
      grdHistory(new TTextGrid("grdHistory", {"Alarm Time", "Unit Name", "Description"})),
      FLogging(new TLoggingPage(FSettings)),
      FAudible(new TAudiblePage(FSettings, std::move(player)))
{
    setObjectName("frmAlarms");
    setWindowTitle("Alarms");
    FPages->addTab(BuildCurrentPage(), "Current Alarms");
    FPages->addTab(grdHistory, "Alarm History");
    FPages->addTab(FLogging, "Logging");
    FPages->addTab(FAudible, "Audible");

    QPushButton* const btnClear = Button("btnClear", "Clear", [this] {
        FHistory.clear();
        ShowHistory();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnClear);
    buttons->addStretch();
    buttons->addWidget(Button("btnOK", "OK", [this] { close(); }));
    auto* rows = new QVBoxLayout(this);
    rows->addWidget(FPages);
    rows->addLayout(buttons);
    btnClear->hide();
    connect(FPages, &QTabWidget::currentChanged, btnClear,
            [this, btnClear] { btnClear->setVisible(FPages->currentWidget() == grdHistory); });

    connect(FLogging, &TLoggingPage::SettingsChanged, this, &TfrmAlarms::SaveSettings);
    connect(FAudible, &TAudiblePage::SettingsChanged, this, &TfrmAlarms::SaveSettings);
    connect(&FAlarms, &TCurrentAlarms::Changed, this, &TfrmAlarms::ArrangePanels);
    FAlarms.SetAutoEvents(FSettings.autoEvents);
    const int height = FSettings.height < LeastHeight ? DesignedSize.height() : FSettings.height;
    const QRect stored(FSettings.left, FSettings.top, FSettings.width, height);
    RestorePlace(*this, MainWindowPlace(stored, DesignedSize, screen()->virtualSize()), stored);
    ArrangePanels();
    ShowHistory();
}

TfrmAlarms::~TfrmAlarms()
{
    FPages->disconnect();
    SaveSettings();
}

QWidget* TfrmAlarms::BuildCurrentPage()
{
    auto* panels = new QWidget;
    FPanelRows = new QVBoxLayout(panels);
    FPanelRows->setContentsMargins(2, 2, 2, 2);
    FPanelRows->setSpacing(2);
    FPanelRows->addStretch();
    auto* scroller = Named<QScrollArea>("boxPanels");
    scroller->setWidgetResizable(true);
    scroller->setWidget(panels);

    cboSort = Named<QComboBox>("cboSort");
    // In the order of `AlarmOrder`.
    cboSort->addItems({"Unsorted", "Alarm State", "Unit Name", "Alarm UAF"});
    connect(cboSort, &QComboBox::currentIndexChanged, this, [this, scroller] {
        scroller->verticalScrollBar()->setValue(0);
        ArrangePanels();
    });
    btnAckAll = Button("btnAckAll", "Ack. All ", [this] { FAlarms.AcknowledgeAll(); });

    auto* tools = new QHBoxLayout;
    tools->addLayout(FormOf({{"Sort By:", cboSort}}));
    tools->addStretch();
    tools->addWidget(btnAckAll);
    auto* page = new QWidget;
    auto* rows = new QVBoxLayout(page);
    rows->addLayout(tools);
    rows->addWidget(scroller);
    return page;
}

void TfrmAlarms::AddAlarmEvent(const POnlineUnit& unit, const EventRow& event)
{
    const std::shared_ptr<TOnlineUnit> session = SessionOf(unit);
    AddHistory(unit, event.code,
               {.unitNumber = session ? session->UnitNumber() : unit->Map().UnitNumber(),
                .alarmNumber = event.subCode,
                .time = event.time,
                .unitName = unit->Name(),
                .unitId = session ? session->UnitIdText() : QString(),
                .description = event.description});
}

void TfrmAlarms::AddUnknownCaller(const QString& unitName, const QString& unitId)
{
    AddHistory(
        nullptr, NoEventCode,
        {.time = Clock::WallTime(), .unitName = unitName, .unitId = unitId, .description = "Unit Not in Database!"});
}

void TfrmAlarms::AddHistory(const POnlineUnit& unit, int eventCode, TAlarmHistoryData alarm)
{
    FHasNewHistory = true;
    DescribeAlarm(alarm, unit, eventCode, FSettings);
    FHistory.insert(std::ranges::lower_bound(FHistory, alarm.time, std::greater(), &TAlarmHistoryData::time), alarm);
    ShowHistory();
    FLogging->Record(alarm);
    FAudible->SoundAlert();
}

void TfrmAlarms::ShowNewHistory()
{
    if (!std::exchange(FHasNewHistory, false) || IsShuttingDown())
        return;
    FPages->setCurrentWidget(grdHistory);
    BringToFront(*this);
}

void TfrmAlarms::ArrangePanels()
{
    const std::vector<CurrentAlarm> alarms = FAlarms.Alarms(static_cast<AlarmOrder>(cboSort->currentIndex()));
    for (; FPanels.size() > alarms.size(); FPanels.pop_back())
        delete FPanels.back();
    while (FPanels.size() < alarms.size()) {
        const int place = static_cast<int>(FPanels.size());
        FPanels.push_back(Named<TfrmAlarmView>(QString("pnlAlarm%1").arg(place), FAlarms));
        FPanelRows->insertWidget(place, FPanels.back());
    }
    for (std::size_t place = 0; place < alarms.size(); ++place)
        FPanels[place]->ShowAlarm(alarms[place]);
    btnAckAll->setVisible(!alarms.empty());
}

void TfrmAlarms::ShowHistory()
{
    QList<QStringList> rows;
    for (const TAlarmHistoryData& alarm : FHistory)
        rows.append({DateTimeText(alarm.time), alarm.unitName, alarm.description});
    // The page lists alarms that calls and event downloads brought, not those that polling shows as current: its
    // empty row says so, lest it deny an alarm that the other page shows.
    grdHistory->SetRows(rows, "   - No Alarms Received by Call or Event Download -");
}

void TfrmAlarms::SaveSettings()
{
    FAlarms.SetAutoEvents(FSettings.autoEvents);
    PlaceOf(*this).getRect(&FSettings.left, &FSettings.top, &FSettings.width, &FSettings.height);
    SaveAlarmSettings(FSettings);
}

} // namespace telvo::manager
