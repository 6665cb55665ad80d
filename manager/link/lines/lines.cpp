// The start-up and shutdown of the ports and the polling thread.

#include "manager/link/lines/lines.h"

#include "manager/base/core/private_messages.h"
#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "manager/link/lines/line.h"

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;

constexpr auto ConfirmationTimeout = 10s;
constexpr auto PollsClearedTimeout = 20s;
constexpr auto OrderlyEndTimeout = 5s;
constexpr auto ThreadEndTimeout = 10s;

} // namespace

std::chrono::milliseconds PortBudget(int portIndex)
{
    const TPortSettings port = IsPortIndex(portIndex) ? Settings().ports[portIndex] : TPortSettings();
    std::chrono::milliseconds attempt = port.packetTimeout;
    if (port.type == PortType::RadioModem && port.transmitFlow)
        attempt += port.transmitDcdTimeout + port.ctsTimeout + port.rtsHold;
    if (port.type == PortType::RadioModem && port.receiveFlow)
        attempt += port.receiveDcdTimeout;
    return attempt * (port.packetRetries + 1) + port.retryTimeout * port.packetRetries + 1s;
}

TLines::TLines(Dialer dialer) : FDialer(std::move(dialer))
{
    for (std::unique_ptr<Line>& slot : FLines) {
        slot = std::make_unique<Line>();
        connect(&slot->modem, &TModem::EventOccurred, this, [&line = *slot](ModemEvent event, int value) {
            if (event == ModemEvent::GotLineSpeed)
                line.connectSpeed = value;
            // The port's thread watches the carrier only once a session is attached, which may be a while later.
            if (event == ModemEvent::IsConnected)
                line.carrierAtConnect = line.device.HasSignals() && line.device.Signals().dcd;
        });
    }
}

TLines::~TLines()
{
    // A thread cannot be killed, and joining a stuck one would keep the program from ending.
    for (std::unique_ptr<Line>& line : FLines) {
        if (line->stuck)
            std::ignore = line.release();
    }
}

TModbusPort& TLines::Port(int portIndex) const
{
    return FLines.at(portIndex)->port;
}

TModem& TLines::Modem(int portIndex) const
{
    return FLines.at(portIndex)->modem;
}

PortQueues TLines::Queues() const
{
    PortQueues queues{};
    for (int index = 0; index < PortCount; ++index)
        queues[index] = &Port(index);
    return queues;
}

int TLines::SessionCount(int portIndex) const
{
    return Port(portIndex).SessionCount() + FLines.at(portIndex)->incomingCalls;
}

int TLines::ConnectSpeed(int portIndex) const
{
    return FLines.at(portIndex)->connectSpeed;
}

bool TLines::HadCarrierAtConnect(int portIndex) const
{
    return FLines.at(portIndex)->carrierAtConnect;
}

void TLines::NoteCarrierAtConnect(int portIndex)
{
    Line& line = *FLines.at(portIndex);
    if (line.device.HasSignals() && line.device.Signals().dcd)
        line.carrierAtConnect = true;
}

void TLines::StartPorts(WindowHandle mainWindow, WindowHandle statusWindow)
{
    LoadModems();
    AddStatusMessage(8, "Creating port threads...");
    for (int index = 0; index < PortCount; ++index)
        StartPort(index, mainWindow, statusWindow);
    AddStatusMessage(8, "Done creating port threads.");
    AddStatusMessage(8, "Register polling control thread created and started.");
}

void TLines::LoadModems()
{
    const Result<std::vector<ModemEntry>> entries = LoadModemEntries();
    if (LogFailure(entries)) {
        for (int index = 0; index < PortCount; ++index) {
            const ModemEntry* named = FindModemEntry(*entries, Settings().ports[index].modem);
            SetModemEntry(index, named ? *named : *FindModemEntry(*entries, DefaultModemName));
        }
    }
    const ModemEntry standard = DefaultModemEntry(Modem(0).Entry());
    LogFailure(SaveModemEntry(standard));

    // Whatever its entry says, a modem starts out with the commands that the units' calls rely on.
    for (const std::unique_ptr<Line>& line : FLines) {
        ModemEntry entry = line->modem.Entry();
        entry.hangupCmd = standard.hangupCmd;
        entry.initCmd = standard.initCmd;
        line->modem.SetEntry(entry);
    }
}

void TLines::SetModemEntry(int portIndex, const ModemEntry& entry)
{
    Modem(portIndex).SetEntry(entry);
    Settings().ports[portIndex].modem = entry.name;
}

void TLines::StartPort(int portIndex, WindowHandle mainWindow, WindowHandle statusWindow)
{
    const auto log = [portIndex](const QString& text) { AddStatusMessage(9, text.arg(portIndex + 1)); };
    Line& line = *FLines[portIndex];
    Settings().ports[portIndex].portIndex = portIndex;
    Settings().ports[portIndex].armed = false;
    line.port.SetWindows(mainWindow, statusWindow);

    log("Starting thread for port %1");
    FEvents.PortInitialized.Reset();
    line.port.Start();
    line.running = true;
    if (!FEvents.PortInitialized.Wait(ConfirmationTimeout))
        return log("Port %1 did not start!");
    log("Port %1 started...");
    log("Sending Initialization to port %1");
    log(ConfigurePort(portIndex) ? "Done initializing thread for port %1." : "Failed to initialize port %1!");
}

void TLines::StartPolling(WindowHandle listWindow)
{
    FPolling.SetListWindow(listWindow);
    if (!std::exchange(FPollingStarted, true))
        FPolling.Start();
}

bool TLines::ConfigurePort(int portIndex)
{
    const TPortSettings& settings = Settings().ports.at(portIndex);
    ModemTimeouts& timeouts = Modem(portIndex).Timeouts();
    timeouts.dial = timeouts.answer = settings.dialTimeout;
    // A port that has lost its modem must not go on listening for rings.
    if (!HasModem(portIndex) && Modem(portIndex).IsArmed())
        Disarm(portIndex);
    return Confirmed(portIndex, {.number = TM_PORT_CONFIG, .record = settings});
}

bool TLines::Confirmed(int portIndex, Message message)
{
    if (!FLines[portIndex]->running)
        return false;
    // All ports share the event, so this wait must not pump.
    FEvents.PortInitialized.Reset();
    Port(portIndex).Post(std::move(message));
    return FEvents.PortInitialized.Wait(ConfirmationTimeout);
}

void TLines::StopPolling()
{
    FStopped = true;
    StartPolling(NoWindow);
    AddStatusMessage(3, "Shutting down polling control thread...");
    FEvents.UnitPollsRemoved.Reset();
    FPolling.Post({TM_CLEAR_POLLS});
    AddStatusMessage(3, FEvents.UnitPollsRemoved.Wait(PollsClearedTimeout)
                            ? "Polling control thread has released all polls."
                            : "Timed out waiting for polling control.");
    FPolling.Post({TM_TERMINATE});
    AddStatusMessage(3, FEvents.ThreadDone.Wait(ThreadEndTimeout)
                            ? "Polling control terminated."
                            : "Timed out waiting for polling control to terminate.");
}

void TLines::ClosePorts()
{
    FStopped = true;
    AddStatusMessage(2, "Closing Comm Ports...");
    for (int index = PortCount - 1; index >= 0; --index)
        ClosePort(index);
    AddStatusMessage(2, "Ports Closed.");
    AddStatusMessage(9, "Releasing Synchronization Objects...");
    AddStatusMessage(9, "Done Releasing Synchronization Objects.");
}

void TLines::ClosePort(int portIndex)
{
    const auto log = [portIndex](const QString& text) { AddStatusMessage(3, text.arg(portIndex)); };
    Line& line = *FLines[portIndex];
    if (!std::exchange(line.running, false))
        return;

    AddStatusMessage(5, QString("Closing Port %1...").arg(portIndex));
    FEvents.ThreadDone.Reset();
    line.port.Post({TM_TERMINATE});
    if (FEvents.ThreadDone.Wait(OrderlyEndTimeout))
        return log("Port %1 closed.");
    log("Port %1 timed-out!");
    line.port.Terminate();
    if (FEvents.ThreadDone.Wait(ThreadEndTimeout))
        return log("Port %1 closed.");
    log("Port %1 timed-out!");
    line.stuck = true;
    log("Port %1 terminated!");
}

} // namespace telvo::manager
