#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "manager/shell/app/manager.h"
#include "manager/shell/app/wiring/wiring.h"
#include "platform/core/timer.h"

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;

/// For the caller's modem to settle.
constexpr auto PauseAfterConnect = 1s;
constexpr auto CallBoxTimeout = 10s;

/// Follows one port's modem from the first ring to the end of the call.
class TCallAnswerer : public QObject {
public:
    TCallAnswerer(TManager& manager, int portIndex)
        : FManager(manager),
          FLines(manager.Lines()),
          FPort(portIndex),
          FRingTimer(0ms, [this] { RingTimerExpired(); }),
          FWindow([this](const Message& message) { Take(message); })
    {
        connect(&FLines.Modem(FPort), &TModem::EventOccurred, this, &TCallAnswerer::TakeModemEvent);
    }

private:
    TPortSettings& Port() const { return Settings().ports[FPort]; }

    void TakeModemEvent(ModemEvent event, int value)
    {
        const bool isCount = event == ModemEvent::DialCount || event == ModemEvent::AnswerCount;
        AddStatusMessage(isCount ? 10 : 9,
                         QString("Modem %1: %2, %3").arg(FPort + 1).arg(ModemEventName(event)).arg(value));
        if (IsShuttingDown())
            return;
        if (event == ModemEvent::Ring)
            ModemRing();
        else if (event == ModemEvent::AnswerTimeout)
            ModemAnswerTimedOut();
        else if (event == ModemEvent::IsConnected)
            ModemConnected();
    }

    void ModemRing()
    {
        AddStatusMessage(1, QString("Modem on Comm %1 is ringing...").arg(FPort + 1));
        FManager.MainWindow().SetCommLight(FPort, CommLight::Ringing);
        FRingTimer.StartOnce(2 * Port().dialTimeout);
    }

    void RingTimerExpired()
    {
        if (IsShuttingDown())
            return;
        // A caller that gave up before the answer must not cost a call that has been dialled since.
        if (FLines.SessionCount(FPort) > 0 || FLines.Modem(FPort).State() == ModemState::Dialing)
            return;
        FLines.HangUpModem(FPort);
        GiveUpCall("Incoming call failed to Connect or Timeout.  Resetting modem.");
    }

    void ModemAnswerTimedOut()
    {
        EndRinging();
        Port().armed = false;
        GiveUpCall("Incoming call failed to connect.");
    }

    void GiveUpCall(const QString& notice)
    {
        PostTo(FWindow.Handle(), {WM_RING_TIMEOUT, 0, FPort});
        PostMessageBox(notice, CallBoxTimeout, BoxButton::Ok, BoxType::Error);
    }

    void EndRinging()
    {
        FRingTimer.Stop();
        FManager.MainWindow().EndBlink(FPort);
    }

    void ModemConnected()
    {
        EndRinging();
        AddStatusMessage(1, QString("Modem on Comm %1 has connected.").arg(FPort + 1));
        if (!Port().armed)
            return;
        Timer::SingleShot(PauseAfterConnect, this, [this] {
            if (!std::exchange(Port().armed, false))
                return;
            // A USB adapter may report the carrier a little after the modem said that it had connected.
            FLines.NoteCarrierAtConnect(FPort);
            PostTo(FWindow.Handle(), {WM_INCOMING_CALL, 0, FPort});
        });
    }

    void Take(const Message& message)
    {
        if (IsShuttingDown())
            return;
        FRingTimer.Stop();
        if (message.number == WM_INCOMING_CALL)
            HandleIncomingCall();
        else if (message.number == WM_RING_TIMEOUT)
            FLines.SetAutoAnswer(FPort, true);
    }

    void HandleIncomingCall()
    {
        FLines.BeginIncomingCall(FPort);
        FManager.MainWindow().SetCommLight(FPort, CommLight::InUse);
        AddStatusMessage(1, QString("Handling Incoming Call on comm %1...").arg(FPort + 1));
        // Whatever goes wrong with this call, the next one must be answered.
        try {
            if (!TakeAsEmailCall())
                TakeAsModbusCall();
        } catch (const std::exception&) {
            FLines.EndIncomingCall(FPort);
            throw;
        }
        FLines.EndIncomingCall(FPort);
    }

    bool TakeAsEmailCall()
    {
        if (!Settings().options.emailServer)
            return false;
        if (const auto& take = FManager.Hooks().takeEmailCall; take && take(FPort))
            return true;
        AddStatusMessage(3, "Switching to modbus mode...");
        return false;
    }

    void TakeAsModbusCall()
    {
        TOpenUnits& units = FManager.Units();
        const GeneralOptions& options = Settings().options;
        const POnlineUnit unit =
            units.OpenUnit(UnidentifiedCaller, OpenReason::Unattended, {options.callUser, options.callPassword}, FPort);
        const std::shared_ptr<TOnlineUnit> caller = SessionOf(unit);
        if (!caller)
            return;

        if (caller->IdentifyCaller()) {
            caller->DownloadEventLog({.unattended = true, .newEventsOnly = true, .background = true});
        } else if (caller->Name() != UnknownUnitName) {
            AddStatusMessage(1, "Call received from '" + caller->Name() + "', but unit is not in the database!");
            emit FManager.UnknownUnitCalled(caller->Name(), caller->UnitIdText());
        } else {
            AddStatusMessage(1, "Aborting Incoming call!");
        }
        units.CloseUnit(unit, OpenReason::Unattended);
        emit FManager.IncomingCallHandled();
    }

    TManager& FManager;
    TLines& FLines;
    const int FPort;
    Timer FRingTimer;
    TMessageWindow FWindow;
};

} // namespace

void WireIncomingCalls(TManager& manager)
{
    for (int portIndex = 0; portIndex < PortCount; ++portIndex)
        manager.Add<TCallAnswerer>(manager, portIndex);
}

} // namespace telvo::manager
