#include "manager/base/core/message_box.h"
#include "manager/base/core/status_log.h"
#include "manager/link/session/logon.h"
#include "manager/link/session/open_units.h"

#include <QScopedValueRollback>

namespace telvo::manager {
namespace {

/// As for the boxes of a quiet connect: an unattended manager is not to gather boxes that nobody closes.
constexpr std::chrono::seconds QuietBoxTimeout{5};

} // namespace

void TOnlineUnit::LogOnAgain()
{
    if (State() != UnitState::Online || FLoggingOnAgain)
        return;
    const std::shared_ptr<TOnlineUnit> keptAlive = shared_from_this();
    const QScopedValueRollback loggingOn(FLoggingOnAgain, true);
    const QString quotedName = "'" + Name() + "'";
    AddStatusMessage(1, quotedName + " refuses requests until a user logs on.");

    // Passwords may have been switched on in this very session, which then has no logon of its own.
    TLogon attempt(*this);
    const bool hasOperator = FUnitWindow != NoWindow;
    const bool granted = hasOperator ? FOwner.Dialogs().AskLogon(attempt)
                                     : FOwner.Dialogs().ShowLogon(attempt, FLogon.userName, FLogon.password);
    if (State() != UnitState::Online)
        return;
    if (granted) {
        LoggedOnAgain();
        return;
    }

    QString text = quotedName + " refuses every request until a user logs on.";
    if (const int unsent = Map().PendingWriteCount(); unsent > 0)
        text += QString(" %1 updates were not sent: they stay pending.").arg(unsent);
    AddStatusMessage(1, text);
    PostMessageBox(text, hasOperator ? NoTimeout : QuietBoxTimeout, BoxButton::Ok, BoxType::Error);
}

void TOnlineUnit::LoggedOnAgain()
{
    // The connect sends them once the unit is online.
    if (State() == UnitState::Connecting)
        FLoggedOnInConnect = true;
    if (State() != UnitState::Online)
        return;
    FAccess = AccessOfLevel(Map()[reg::CurrentAccessLevel].AsInteger());
    AddStatusMessage(1, "Logged on to '" + Name() + "' again.");
    // Whatever the unit refused while it lacked the logon; a write that it still has is replaced, not doubled.
    Map().SendPendingWrites();
}

} // namespace telvo::manager
