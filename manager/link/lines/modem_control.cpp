// How a telephone port passes between its modem and its thread.

#include "manager/base/core/message_box.h"
#include "manager/base/core/private_messages.h"
#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "manager/link/lines/line.h"
#include "manager/link/lines/lines.h"

#include <QScopeGuard>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;

constexpr auto BoxTimeout = 60s;
/// For the modems, between being disarmed and losing their ports.
constexpr auto DisarmPause = 1s;

/// "%1" stands for the port's number.
void Log(int level, const QString& text, int portIndex)
{
    AddStatusMessage(level, text.arg(portIndex + 1));
}

void ShowError(const QString& text)
{
    TimedMessageBox(text, BoxTimeout, BoxButton::Ok, BoxType::Error);
}

bool IsPhonePort(int portIndex)
{
    return IsPortIndex(portIndex) && Settings().ports[portIndex].type == PortType::PhoneModem;
}

/// Keeps connects, which can begin inside any wait for the modem, away from the port.
[[nodiscard]] auto KeepBusy(TModbusPort& port)
{
    const bool wasBusy = port.Busy();
    port.SetBusy(true);
    return qScopeGuard([&port, wasBusy] { port.SetBusy(wasBusy); });
}

std::optional<int> RasPort()
{
    const InternetSettings& internet = Settings().internet;
    if (internet.connectType != ConnectType::PhoneBook || !IsPortIndex(internet.rasPort))
        return std::nullopt;
    return internet.rasPort;
}

} // namespace

bool TLines::HasModem(int portIndex) const
{
    return !FStopped && IsPhonePort(portIndex) && Settings().ports[portIndex].enabled;
}

bool TLines::OpenPort(int portIndex)
{
    return Confirmed(portIndex, {TM_PORT_OPEN}) && Port(portIndex).PortOpen();
}

void TLines::SetAutoAnswer(int portIndex, bool on)
{
    if (FStopped || !IsPhonePort(portIndex))
        return;
    const TPortSettings& settings = Settings().ports[portIndex];
    if (on && !settings.autoAnswer)
        Log(3, "Modem on Comm %1 is not setup for Auto Answer mode.", portIndex);
    else if (on && settings.armed)
        Log(2, "Tried to put Modem on Comm %1 in Auto Answer mode, but it already was.", portIndex);
    else if (on)
        Arm(portIndex);
    else if (settings.armed)
        Disarm(portIndex);
    else
        Log(5, "Tried to take Modem on Comm %1 out of Auto Answer mode, but it already was.", portIndex);
}

void TLines::Arm(int portIndex)
{
    if (!Modem(portIndex).AutoAnswer(Settings().options.rings))
        return Log(1, "Error putting Modem on Comm %1 in Auto Answer mode.", portIndex);
    Log(1, "Modem on Comm %1 is in Auto Answer mode.", portIndex);
    Settings().ports[portIndex].armed = true;
    emit AutoAnswerChanged(portIndex, true);
}

void TLines::Disarm(int portIndex)
{
    const auto busy = KeepBusy(Port(portIndex));
    Settings().ports[portIndex].armed = false;
    if (!Modem(portIndex).Cancel())
        return Log(1, "Error taking Modem on Comm %1 out of Auto Answer mode.", portIndex);
    Log(1, "Modem on Comm %1 no longer in Auto Answer mode.", portIndex);
    emit AutoAnswerChanged(portIndex, false);
}

bool TLines::AcquireModem(int portIndex, bool autoAnswer)
{
    if (!HasModem(portIndex))
        return true;
    if (SessionCount(portIndex) > 0) {
        Log(9, "SetModem: Comm %1 in use.", portIndex);
        return false;
    }
    const auto busy = KeepBusy(Port(portIndex));
    if (!OpenPort(portIndex)) {
        Log(1, "Could not initialize Modem on Comm %1!  Port may be in use elsewhere.", portIndex);
        return false;
    }
    SetAutoAnswer(portIndex, false);
    // A modem that is switched on later, or refuses one command, may still answer calls: it is armed all the same.
    if (const Result<> initialized = Modem(portIndex).Initialize())
        Log(9, "Modem %1 initialized.", portIndex);
    else
        AddStatusMessage(1, "Modem Error: " + initialized.Message());
    SetAutoAnswer(portIndex, autoAnswer);
    return true;
}

void TLines::ReleaseModem(int portIndex)
{
    if (!HasModem(portIndex))
        return;
    if (SessionCount(portIndex) > 0)
        return Log(9, "ReleaseModem: Comm %1 in use.", portIndex);
    if (Settings().ports[portIndex].armed)
        return;
    if (Confirmed(portIndex, {TM_PORT_CLOSE}))
        Log(7, "Comm %1 released.", portIndex);
    else
        Log(1, "Timed out waiting for Comm %1 to release.", portIndex);
}

void TLines::HangUpModem(int portIndex)
{
    if (FStopped || !IsPhonePort(portIndex))
        return;
    const auto busy = KeepBusy(Port(portIndex));
    Log(5, "Hanging up modem on Comm %1", portIndex);
    bool cancelled = false;
    if (std::exchange(Settings().ports[portIndex].armed, false)) {
        cancelled = static_cast<bool>(Modem(portIndex).Cancel());
        if (!cancelled) {
            Log(5, "Couldn't cancel dial answer on Comm %1", portIndex);
            Log(5, "Trying to HangUp Comm %1 instead...", portIndex);
        }
    }
    if (!cancelled && !Modem(portIndex).HangUp())
        Log(5, "Couldn't hangup modem on Comm %1", portIndex);
    SetAutoAnswer(portIndex, true);
    ReleaseModem(portIndex);
}

void TLines::InitializeModems()
{
    AddStatusMessage(8, "Initializing Modems...");
    for (int index = 0; index < PortCount; ++index)
        AcquireModem(index, true);
    AddStatusMessage(8, "Done Initializing Modems.");
    for (int index = 0; index < PortCount; ++index)
        ReleaseModem(index);
}

void TLines::EnableAutoAnswerServices(bool on)
{
    if (on) {
        AddStatusMessage(6, "Enabling Auto-Answer Services...");
        InitializeModems();
        AddStatusMessage(6, "Auto-Answer Services enabled.");
        return;
    }
    AddStatusMessage(6, "Disabling Auto-Answer Services...");
    for (int index = 0; index < PortCount; ++index)
        SetAutoAnswer(index, false);
    Clock::Sleep(DisarmPause);
    for (int index = 0; index < PortCount; ++index)
        ReleaseModem(index);
    AddStatusMessage(6, "Auto-Answer Services disabled.");
}

void TLines::RasDisablePort()
{
    const std::optional<int> port = RasPort();
    if (!port)
        return;
    Log(7, "Disabling Port %1 for RAS Connection...", *port);
    SetAutoAnswer(*port, false);
    ReleaseModem(*port);
    Log(5, "Port %1 disabled for RAS Connection.", *port);
}

bool TLines::RasEnablePort()
{
    const std::optional<int> port = RasPort();
    if (!port)
        return true;
    Log(7, "RAS Done, Enabling Port %1...", *port);
    const bool acquired = AcquireModem(*port, true);
    ReleaseModem(*port);
    Log(5, acquired ? "RAS Done, Port %1 enabled." : "RAS Done, but could not re-enable Port %1!", *port);
    return acquired;
}

void TLines::BeginIncomingCall(int portIndex)
{
    ++FLines.at(portIndex)->incomingCalls;
}

void TLines::EndIncomingCall(int portIndex)
{
    --FLines.at(portIndex)->incomingCalls;
    if (!Settings().ports[portIndex].armed)
        HangUpModem(portIndex);
}

bool TLines::DialUnit(const POnlineUnit& unit, const QString& phoneNumber, bool incomingCall)
{
    const int index = unit->PortIndex();
    if (FStopped || !IsPortIndex(index))
        return false;
    if (IsPhonePort(index)) {
        const bool connected = CallUnit(unit, phoneNumber, incomingCall);
        if (!connected)
            ReleaseModem(index);
        return connected;
    }

    const TPortSettings& settings = Settings().ports[index];
    const bool hasRoom = settings.type == PortType::RadioModem || settings.multi || SessionCount(index) == 0;
    if (hasRoom && Port(index).AttachSession(unit))
        return true;
    ShowError(QString("Unable to connect unit '%1'.  Be sure serial port %2 is not in use by another application.")
                  .arg(unit->Name(), QString::number(index + 1)));
    return false;
}

bool TLines::CallUnit(const POnlineUnit& unit, const QString& phoneNumber, bool incomingCall)
{
    const int index = unit->PortIndex();
    const QString comm = QString("Comm %1").arg(index + 1);
    if (!OpenPort(index)) {
        ShowError("Unable to get modem on " + comm + ".  Be sure it is not in use by another application.");
        return false;
    }
    if (incomingCall)
        return Port(index).AttachSession(unit, std::exchange(FLines[index]->carrierAtConnect, false));

    const POnlineUnit current = Port(index).CurrentUnit();
    if (SessionCount(index) > 0 && (!current || current->Map().UnitNumber() != unit->Map().UnitNumber())) {
        ShowError(comm + (current ? " is already in use by '" + current->Name() + "'." : " is already in use."));
        return false;
    }

    AcquireModem(index, false);
    if (FStopped)
        return false;
    const TPortSettings& settings = Settings().ports[index];
    FLines[index]->connectSpeed = 0;
    FLines[index]->carrierAtConnect = false;
    const Result<> call = FDialer(
        Modem(index), {.number = phoneNumber, .attempts = settings.dialRetries, .retryWait = settings.dialRetryWait});
    if (!call) {
        AddStatusMessage(1, "Modem Error: " + call.Message());
        SetAutoAnswer(index, true);
        return false;
    }
    if (!FStopped && Port(index).AttachSession(unit, std::exchange(FLines[index]->carrierAtConnect, false)))
        return true;
    HangUpModem(index);
    return false;
}

} // namespace telvo::manager
