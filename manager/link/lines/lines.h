#pragma once

#include "manager/base/core/named_events.h"
#include "manager/link/port/modbus_port.h"
#include "manager/link/port/polling_control.h"
#include "platform/modem/modem.h"
#include "platform/modem/redialer.h"

#include <QObject>

#include <array>
#include <chrono>
#include <functional>
#include <memory>

namespace telvo::manager {

/// How long a request may take on a port, with all its retries. For an index that is no port, with default settings.
std::chrono::milliseconds PortBudget(int portIndex);

/// The five ports with their modems, and the polling thread. For the main thread, which must keep it until every
/// wait has unwound. Ports are named by index, and set up as `Settings().ports` says.
///
/// A telephone port changes hands: its modem initialises, dials, answers and hangs up here, and the port's thread
/// has the line while a session is attached. Whatever works a modem pumps messages.
class TLines : public QObject {
    Q_OBJECT

public:
    /// Makes the call, before the operator's eyes.
    using Dialer = std::function<Result<>(TModem&, const DialPlan&)>;

    /// Starts nothing, and opens no device.
    explicit TLines(Dialer dialer);
    ~TLines() override;

    TModbusPort& Port(int portIndex) const;
    TModem& Modem(int portIndex) const;
    TPollingControl& Polling() { return FPolling; }
    PortQueues Queues() const;
    /// Those of units, and an incoming call.
    int SessionCount(int portIndex) const;
    /// Of the modem's last call, in bits a second; 0 when it did not say.
    int ConnectSpeed(int portIndex) const;
    /// The modem's last call had a carrier when it connected, so that a carrier gone since has ended it.
    bool HadCarrierAtConnect(int portIndex) const;
    /// Looks at the carrier of the call that the modem has connected again, for a line that reports DCD a little after
    /// the modem's word: a carrier seen now was there at the connect.
    void NoteCarrierAtConnect(int portIndex);

    // Start-up, in this order, followed by `InitializeModems`.

    /// Gives the modems their entries of "modems.ini", and starts and configures the port threads.
    void StartPorts(WindowHandle mainWindow, WindowHandle statusWindow);
    /// `listWindow` is told of the polls. May come after `InitializeModems` too.
    void StartPolling(WindowHandle listWindow);

    /// Hands `Settings().ports[portIndex]` to the port's thread, and its time-out to the modem. False when the thread
    /// does not confirm it.
    bool ConfigurePort(int portIndex);
    /// Also names the entry in the settings.
    void SetModemEntry(int portIndex, const ModemEntry& entry);

    // Shutdown, in this order, after the units were disconnected. Every wait is bounded.

    void StopPolling();
    void ClosePorts();
    /// From `StopPolling` on no thread confirms anything, and the modems are left alone.
    bool IsStopped() const { return FStopped; }

    // These leave ports without a telephone modem alone.

    void SetAutoAnswer(int portIndex, bool on);
    /// Opens the port and initialises its modem. False when the port is in use or cannot be opened.
    bool AcquireModem(int portIndex, bool autoAnswer);
    /// Closes the port, unless it is in use or its modem is armed.
    void ReleaseModem(int portIndex);
    /// Ends the call, and arms the modem again or releases it.
    void HangUpModem(int portIndex);
    /// Leaves the ports that answer calls open and armed, and the other modem ports closed.
    void InitializeModems();
    void EnableAutoAnswerServices(bool on);

    /// Lends the port of the internet settings to dial-up networking, and takes it back.
    void RasDisablePort();
    bool RasEnablePort();

    /// Counts a session while an answered call is handled, so that no connect takes the port.
    void BeginIncomingCall(int portIndex);
    /// Hangs up and arms the modem, unless that has been done.
    void EndIncomingCall(int portIndex);

    /// Attaches a session of the unit to its port, dialling first on a telephone port unless the unit has called.
    /// Tells the operator why it could not.
    bool DialUnit(const POnlineUnit& unit, const QString& phoneNumber, bool incomingCall);

signals:
    /// For the port's light: "auto answer", or else "idle".
    void AutoAnswerChanged(int portIndex, bool armed);

private:
    struct Line;

    void LoadModems();
    void StartPort(int portIndex, WindowHandle mainWindow, WindowHandle statusWindow);
    void ClosePort(int portIndex);
    bool Confirmed(int portIndex, Message message);
    bool OpenPort(int portIndex);
    bool HasModem(int portIndex) const;
    void Arm(int portIndex);
    void Disarm(int portIndex);
    bool CallUnit(const POnlineUnit& unit, const QString& phoneNumber, bool incomingCall);

    Dialer FDialer;
    NamedEvents FEvents;
    std::array<std::unique_ptr<Line>, PortCount> FLines;
    /// After the ports, so that it ends before them.
    TPollingControl FPolling;
    bool FPollingStarted = false;
    bool FStopped = false;
};

} // namespace telvo::manager
