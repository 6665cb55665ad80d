#include "manager/link/windows/port_status.h"

#include "manager/base/core/pumping.h"
#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "manager/link/windows/port_tabs.h"
#include "platform/core/ini_file.h"
#include "platform/core/ini_section.h"
#include "platform/core/number_text.h"
#include "platform/ui/desktop.h"

#include <QPushButton>
#include <QScreen>

namespace telvo::manager {
namespace {

constexpr auto Section = "PortStatus";
constexpr auto Waiting = "waiting...";

struct Statistic {
    MessageNumber message;
    const char* name;
    const char* caption;
};

/// Left and right in turn.
constexpr Statistic Statistics[] = {
    {WM_STAT_PACKETS_RECEIVED, "lblPacketsReceived", "Packets Received:"},
    {WM_STAT_PACKETS_SENT, "lblPacketsSent", "Packets Sent:"},
    {WM_STAT_BYTES_RECEIVED, "lblBytesReceived", "Bytes Received:"},
    {WM_STAT_BYTES_SENT, "lblBytesSent", "Bytes Sent:"},
    {WM_STAT_HANDLED, "lblHandled", "Handled Responses:"},
    {WM_STAT_UNHANDLED, "lblUnhandled", "Unhandled Responses:"},
    {WM_STAT_BAD_CRCS, "lblBadCRCs", "Bad CRCs:"},
    {WM_STAT_NO_REPLIES, "lblNoReplies", "No Replies:"},
    {WM_STAT_DROPPED, "lblDropped", "Dropped Packets:"},
    {WM_STAT_EXCEPTIONS, "lblExceptions", "Exceptions:"},
    {WM_STAT_TPS, "lblTPS", "Transactions per Second:"},
    {WM_STAT_BPS, "lblBPS", "Estimated bps:"},
    {WM_STAT_NORMAL_QUEUE, "lblQueue", "Transactions in Q:"},
    {WM_STAT_BACKGROUND_QUEUE, "lblVerify", "Registers Left to Verify:"},
};

int OnScreen(int position, int size, int screenSize)
{
    return position < 0 || position > screenSize - size ? 1 : position;
}

} // namespace

TfrmPortStatus::TfrmPortStatus(TLines& lines, QWidget* parent)
    : QDialog(parent),
      FLines(lines),
      FTabs(PortTabs()),
      FPortLine(ValueLabel("lblPort", "unknown")),
      FSnooper(new TSnooper),
      FWindow([this](const Message& message) { Take(message); })
{
    setObjectName("frmPortStatus");
    setWindowTitle("Port Status");
    const TIniDocument ini = ReadIni(SettingsPath());
    const TSectionReader read(ini, Section);
    read("Top", FStored.top);
    read("Left", FStored.left);
    read("Port", FStored.port);
    read("Snooping", FStored.snooping);

    QPushButton* ok = Button("btnOK", "OK", [this] { accept(); });
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(FTabs);
    layout->addWidget(FPortLine);
    layout->addLayout(BuildStatistics());
    layout->addWidget(
        SideBySide({Button("btnSnooper", "Snooper ", [this] { ShowSnooper(FSnooper->isHidden()); }),
                    Button("btnPolls", "Register Polls", [this] { emit PollingListRequested(); }),
                    Button("btnResetStats", "Reset Stats", [this] { PostToPort({TM_RESET_STATS}); }), ok}));
    layout->addWidget(FSnooper);
    ok->setDefault(true);
    FPortLine->setStyleSheet("font-weight: bold");
    FSnooper->hide();

    connect(FTabs, &QTabBar::currentChanged, this, &TfrmPortStatus::Refresh);
    connect(FSnooper, &TSnooper::Switched, this, [this](bool on) { PostToPort({TM_SNOOP, on}); });
    connect(FSnooper, &TSnooper::SingleRequested, this, [this] { FlushWindowMessages(Handle()); });
}

QLayout* TfrmPortStatus::BuildStatistics()
{
    constexpr int ValueWidth = 72;
    const std::array columns{new QFormLayout, new QFormLayout};
    for (const Statistic& statistic : Statistics) {
        QLabel* value = ValueLabel(statistic.name, Waiting);
        value->setMinimumWidth(ValueWidth);
        columns[FValues.size() % columns.size()]->addRow(statistic.caption, value);
        FValues[statistic.message] = value;
    }
    auto* row = new QHBoxLayout;
    for (QFormLayout* column : columns)
        row->addLayout(column, 1);
    return row;
}

void TfrmPortStatus::Open()
{
    if (!isVisible()) {
        FSnooper->hide();
        adjustSize();
        const QSize room = screen()->virtualSize();
        const QPoint place(OnScreen(FStored.left, width(), room.width()),
                           OnScreen(FStored.top, height(), room.height()));
        RestorePlace(*this, QRect(place, QSize()), QRect(FStored.left, FStored.top, 0, 0));
        if (IsPortIndex(FStored.port))
            FTabs->setCurrentIndex(FStored.port);
        Refresh();
        ShowSnooper(FStored.snooping);
        Settings().portStatusOpen = true;
    }
    BringToFront(*this);
}

void TfrmPortStatus::SelectPort(int portIndex)
{
    Open();
    FTabs->setCurrentIndex(portIndex);
}

void TfrmPortStatus::Snoop(int portIndex)
{
    SelectPort(portIndex);
    ShowSnooper(true);
}

void TfrmPortStatus::done(int result)
{
    if (isVisible()) {
        // Moved in to be on screen, it keeps the place it was given until the operator moves it.
        const QPoint place = PlaceOf(*this).topLeft();
        FStored = {place.y(), place.x(), FTabs->currentIndex(), FSnooper->IsSnooping()};
    }
    const auto write = [this](TIniDocument& ini) {
        ini.WriteInt(Section, "Top", FStored.top);
        ini.WriteInt(Section, "Left", FStored.left);
        ini.WriteInt(Section, "Port", FStored.port);
        ini.WriteBool(Section, "Snooping", FStored.snooping);
    };
    LogFailure(UpdateIni(SettingsPath(), write, FileMode::Secret));
    SilencePorts();
    ShowSnooper(false);
    Settings().portStatusOpen = false;
    QDialog::done(result);
}

void TfrmPortStatus::Refresh()
{
    SilencePorts();
    FlushWindowMessages(Handle());
    for (const auto& [message, label] : FValues)
        label->setText(Waiting);
    SetFieldVisible(FValues[WM_STAT_BACKGROUND_QUEUE], true);
    FNormalQueue = FHighQueue = 0;
    FSnooper->Stop();
    FSnooper->Clear();
    PostToPort({TM_STATS_ON});
    ShowPortLine();
}

void TfrmPortStatus::Take(const Message& message)
{
    if (message.wParam != FTabs->currentIndex())
        return;
    if (!StatisticMessages.Contains(message.number))
        return FSnooper->Take(message);

    if (message.number == WM_STAT_TPS) {
        const auto* rate = message.Record<float>();
        FValues[WM_STAT_TPS]->setText(rate ? FormatFixed(*rate, 1) : "Error");
    } else if (message.number == WM_STAT_NORMAL_QUEUE || message.number == WM_STAT_HIGH_QUEUE) {
        (message.number == WM_STAT_HIGH_QUEUE ? FHighQueue : FNormalQueue) = message.lParam;
        FValues[WM_STAT_NORMAL_QUEUE]->setText(QString::number(FNormalQueue) +
                                               (FHighQueue > 0 ? ", " + QString::number(FHighQueue) : QString()));
    } else {
        FValues.at(message.number)->setText(QString::number(message.lParam));
    }

    if (message.number == WM_STAT_BACKGROUND_QUEUE)
        SetFieldVisible(FValues[WM_STAT_BACKGROUND_QUEUE], message.lParam > 0);
    else if (message.number == WM_STAT_BPS)
        ShowPortLine();
}

void TfrmPortStatus::ShowPortLine()
{
    const TPortSettings& port = Settings().ports.at(FTabs->currentIndex());
    const QString kind = QStringList{"Serial Port", "Modem", "Radio"}.value(static_cast<int>(port.type), "Unknown!");
    if (FLines.Port(port.portIndex).PortOpen())
        FPortLine->setText(kind + QString(", Open at %1bps").arg(port.baudRate) + PortUsage(port));
    else
        FPortLine->setText(kind + ", Closed");
}

QString TfrmPortStatus::PortUsage(const TPortSettings& port) const
{
    const bool inUse = FLines.SessionCount(port.portIndex) > 0;
    if (port.type != PortType::PhoneModem)
        return inUse ? ", In Use" : ", Not In Use";
    if (!inUse)
        return ", Not Connected";
    const int speed = FLines.ConnectSpeed(port.portIndex);
    return speed > 0 ? QString(", Connected at %1bps").arg(speed) : ", error!";
}

void TfrmPortStatus::ShowSnooper(bool shown)
{
    FSnooper->setVisible(shown);
    FSnooper->Clear();
    if (shown)
        FSnooper->Resume();
    else
        FSnooper->Stop();
}

void TfrmPortStatus::PostToPort(Message message) const
{
    FLines.Port(FTabs->currentIndex()).Post(std::move(message));
}

void TfrmPortStatus::SilencePorts() const
{
    for (int index = 0; index < PortCount; ++index) {
        FLines.Port(index).Post({TM_STATS_OFF});
        FLines.Port(index).Post({TM_SNOOP, 0});
    }
}

} // namespace telvo::manager
