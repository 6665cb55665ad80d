#include "manager/base/core/message_box.h"
#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "manager/link/session/connector.h"
#include "manager/link/session/identification.h"
#include "manager/link/session/logon.h"
#include "manager/link/session/open_units.h"

#include <QScopeGuard>

#include <utility>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;

constexpr auto QuietBoxTimeout = 5s;
constexpr auto AlarmPollInterval = 5s;

} // namespace

TConnector::TConnector(TOnlineUnit& unit) : FUnit(unit.shared_from_this()), FLines(unit.Owner().Lines()) {}

void TConnector::ShowError(const QString& text) const
{
    TimedMessageBox(text, FQuiet ? QuietBoxTimeout : NoTimeout, BoxButton::Ok, BoxType::Error);
}

void TConnector::Connect(bool quiet, const Credentials& logon)
{
    FQuiet = quiet;
    FUnit->FAbort = false;
    FUnit->Entry()->SetCallEnded(false);
    // A setting changed at the unit's keypad, or from another PC, since the last session would otherwise pass for
    // the unit's.
    FUnit->Map().ForgetAnswers();
    FUnit->FLoggedOnInConnect = false;
    FUnit->SetState(UnitState::Connecting);
    const auto settle = qScopeGuard([this] {
        if (FUnit->State() == UnitState::Connecting)
            FUnit->SetState(UnitState::Offline);
    });
    if (!ChoosePort())
        return;

    const std::unique_ptr<TConnectProgress> progress =
        FUnit->Owner().Dialogs().ShowConnecting("Connecting: " + QuotedName(), [this] { FUnit->AbortConnect(); });
    progress->SetStep(ConnectStep::OpenPort, "Working");
    if (!Settings().ports[FUnit->PortIndex()].enabled) {
        ShowError("Cannot connect to " + QuotedName() + " because Comm " + PortNumber() + " is disabled.");
        return progress->SetStep(ConnectStep::OpenPort, "Failed!");
    }

    Port().SetBusy(true);
    const auto release = qScopeGuard([&port = Port()] { port.SetBusy(false); });
    if (Establish(*progress, logon))
        GoOnline(*progress);
}

bool TConnector::ChoosePort()
{
    const auto refuse = [this](const QString& text) {
        ShowError(text);
        return false;
    };
    if (FUnit->FUsesAnyModem) {
        const std::optional<int> found = FreeModemPort();
        FUnit->Entry()->SetPortIndex(found.value_or(AnyModemPort));
        return found || refuse("There are no free modems to use to connect " + QuotedName());
    }

    const int index = FUnit->PortIndex();
    const QString because = "Cannot connect to " + QuotedName() + " because Comm " + PortNumber();
    if (!IsPortIndex(index))
        return refuse(because + " does not exist.");
    if (FUnit->IsCaller())
        return true;

    const TPortSettings& settings = Settings().ports[index];
    const bool busy = Port().Busy();
    const bool unused = !busy && FLines.SessionCount(index) == 0;
    if (settings.type == PortType::PhoneModem) {
        const QString modem = "Cannot connect " + QuotedName() + ", modem on Comm " + PortNumber();
        if (!settings.enabled)
            return refuse(modem + " is in disabled.");
        return unused || refuse(modem + " is in use.");
    }
    if (settings.type == PortType::RadioModem)
        return !busy || refuse(because + " is busy.");
    return unused || (settings.multi && !busy) || refuse(because + " is already in use.");
}

std::optional<int> TConnector::FreeModemPort() const
{
    // A modem that waits for the units' calls is taken last.
    for (const bool answering : {false, true}) {
        for (const TPortSettings& port : Settings().ports) {
            const bool free = port.enabled && port.type == PortType::PhoneModem &&
                              FLines.SessionCount(port.portIndex) == 0 && !FLines.Port(port.portIndex).Busy();
            if (free && port.autoAnswer == answering && (!answering || port.armed))
                return port.portIndex;
        }
    }
    return std::nullopt;
}

bool TConnector::Establish(TConnectProgress& progress, const Credentials& logon)
{
    if (!FLines.DialUnit(FUnit->Entry(), FUnit->UnitIdText(), FUnit->IsCaller())) {
        AddStatusMessage(1, "Connection to " + QuotedName() + " Failed!");
        progress.SetStep(ConnectStep::OpenPort, "Failed!");
        return false;
    }
    FUnit->FOnlineSince = Clock::WallTime();
    if (!FUnit->IsCaller())
        LogFailure(
            FUnit->Owner().Database().ChangeUnit(FUnit->UnitNumber(), {{unit_field::LastLogin, FUnit->FOnlineSince}}));
    progress.SetStep(ConnectStep::OpenPort, "Done.");

    progress.SetStep(ConnectStep::Identify, "Working");
    if (TIdentification(*FUnit, FQuiet).IdentifyUnit() && Login(logon) && FUnit->CanTransact())
        return true;
    progress.SetStep(ConnectStep::Identify, "Failed!");
    if (FUnit->CallLost()) {
        // The box logs it.
        ShowError("The call to " + QuotedName() + " ended while it was being connected.");
    }
    GiveUp();
    return false;
}

bool TConnector::Login(const Credentials& logon)
{
    TTelvoMap& map = FUnit->Map();
    map[reg::CurrentAccessLevel].ClearValue();
    const auto read = [this] { return FUnit->ReadAndWait(reg::PasswordsEnabled, Pump::All); };
    const auto tryAnyway = [this] {
        return FUnit->CanTransact() &&
               TimedMessageBox("Unable to initiate unit logon. Try anyway?", NoTimeout, BoxButton::Yes | BoxButton::No,
                               BoxType::Error) == BoxResult::Yes;
    };
    bool wasRead = false;
    for (int attempts = FQuiet ? 3 : 2; attempts > 0 && !wasRead; --attempts)
        wasRead = read();
    if (!wasRead && (FQuiet || !tryAnyway())) {
        if (FUnit->CanTransact())
            ShowError("Unable to initiate unit login.");
        return false;
    }

    // The zero of a register that was neither read nor cached does not mean that passwords are off. A cache
    // without a slave address is that of a unit which was never read.
    const bool isCached = FUnit->RegisterDataLoaded() && map[reg::SlaveAddress].AsInteger() != 0;
    if ((wasRead || isCached) && !map[reg::PasswordsEnabled].AsBoolean()) {
        FUnit->FAccess = Access::Administrator;
        return true;
    }

    TLogon attempt(*FUnit);
    TSessionDialogs& dialogs = FUnit->Owner().Dialogs();
    const bool granted =
        FQuiet ? dialogs.ShowLogon(attempt, logon.userName, logon.password) : dialogs.AskLogon(attempt);
    FUnit->FAccess = granted ? AccessOfLevel(map[reg::CurrentAccessLevel].AsInteger()) : Access::Denied;
    return granted;
}

void TConnector::GoOnline(TConnectProgress& progress)
{
    const bool isCaller = FUnit->IsCaller();
    FUnit->FOnlineSessions = 1;
    progress.SetStep(ConnectStep::Identify, "Done.");
    progress.DisableAbort();
    if (!isCaller) {
        progress.SetStep(ConnectStep::Seed, "Working");
        FUnit->Map().SeedQueue();
    }
    progress.SetStep(ConnectStep::Seed, isCaller ? "Skipped." : "Done.");
    FUnit->SetState(UnitState::Online);
    AddStatusMessage(1, "Connected to " + QuotedName() + " on comm " + PortNumber() + ".");
    if (isCaller)
        return;

    FLines.Polling().RequestAddPoll(FUnit->Entry(), reg::AlarmsExist, AlarmPollInterval);
    bool sendable = true;
    if (FUnit->AccessCode() < Access::Programming)
        FUnit->Map().ReleaseHeldWrites();
    else
        sendable = FUnit->Map().PromptPendingUpdates();
    // What the unit refused before the port's new logon took during the connect.
    if (std::exchange(FUnit->FLoggedOnInConnect, false) && sendable && FUnit->State() == UnitState::Online)
        FUnit->LoggedOnAgain();
}

void TConnector::GiveUp()
{
    EndSession(EndFailedConnect);
    // The modem must not speak on the line while the port's thread still does.
    AwaitDetached(PortBudget(FUnit->PortIndex()));
    FLines.HangUpModem(FUnit->PortIndex());
}

} // namespace telvo::manager
