#include "manager/link/session/logon.h"

#include "manager/base/core/message_box.h"
#include "manager/base/core/pumping.h"
#include "manager/base/core/unit_ini.h"
#include "manager/link/registers/value_texts.h"
#include "manager/link/session/open_units.h"

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;

constexpr auto ExchangeTimeout = 5s;
/// For the operator to read the outcome.
constexpr auto OutcomePause = 750ms;
constexpr auto RememberedUsers = "Users";
constexpr int ServiceLevel = 5;

QString OutcomeText(int level)
{
    switch (AccessOfLevel(level)) {
    case Access::Unknown:
        return "Login Error.";
    case Access::Denied:
        return "Access Denied";
    case Access::Service:
        return "Back Door access granted.";
    default:
        return AccessLevelTexts().value(level) + " access granted.";
    }
}

} // namespace

Access AccessOfLevel(int level)
{
    return level >= 0 && level <= ServiceLevel ? static_cast<Access>(level + 1) : Access::Unknown;
}

TLogon::TLogon(TOnlineUnit& unit) : FUnit(unit.shared_from_this()) {}

bool TLogon::DoLogin(const QString& userName, const QString& password)
{
    FCancelled = false;
    FStatus[0] = "'" + (userName.isEmpty() ? "<blank username>" : userName) + "' logging in.";
    const bool answered = Exchange(userName, password) && !FCancelled;
    const int level = FUnit->Map()[reg::CurrentAccessLevel].AsInteger();
    emit Decided();
    if (answered || FCancelled)
        Report(FStatus[1], answered ? OutcomeText(level) : "Login Canceled");
    WaitPumping(OutcomePause);

    if (!answered || AccessOfLevel(level) <= Access::Denied)
        return false;
    FUnit->FUserNumber = FUnit->FindUser(userName);
    return true;
}

bool TLogon::Exchange(const QString& userName, const QString& password)
{
    Report("Sending Username...", {});
    if (!Send(reg::CurrentUsername, userName))
        return false;
    Report("Sending Password...", {});
    if (!Send(reg::CurrentPassword, password))
        return false;
    FUnit->Map()[reg::CurrentAccessLevel].QueueRead();
    Report("Login Sent...", "Waiting for access...");
    return FUnit->AwaitRead(reg::CurrentAccessLevel, ExchangeTimeout, Pump::All, FCancelled);
}

bool TLogon::Send(int index, const QString& text)
{
    TRegClass& item = FUnit->Map()[index];
    item.SetString(text);
    if (FUnit->Await([&] { return FCancelled || !item.WritePending(); }, ExchangeTimeout, Pump::All) && !FCancelled)
        return true;
    // It is not an update for the next session to send.
    item.DiscardWrite();
    return false;
}

void TLogon::Report(const QString& action, const QString& outcome)
{
    FStatus = {FStatus[0], action, outcome};
    emit StatusChanged();
}

bool TLogon::LoginAsTyped(const QString& userName, const QString& password, bool remember)
{
    const bool typed = !password.isEmpty() && password != PasswordMask;
    if (!DoLogin(userName, typed ? password : GetRememberedPassword(userName).value_or(password)))
        return false;

    if (const int user = FUnit->UserNumber(); reg::Users.HasElement(user)) {
        if (remember)
            RememberPassword(user);
        for (const reg::Family& field : {reg::UserLastLogin, reg::UserLoginCount, reg::UserSavePassword})
            FUnit->Map()[field(user)].QueueRead();
    }
    // Only a convenience for the next logon, and not worth troubling the operator with.
    std::ignore = FUnit->Owner().Database().ChangeUnit(FUnit->UnitNumber(), {{unit_field::LastUser, userName}});
    return true;
}

void TLogon::RememberPassword(int user)
{
    TRegClass& savePassword = FUnit->Map()[reg::UserSavePassword(user)];
    savePassword.StopHolding();
    savePassword.SetBoolean(true);
    if (FUnit->WaitForWrite(savePassword.Index()))
        WriteUnitIniBool(FUnit->Directory(), RememberedUsers, QString::number(user), true);
    else
        TimedMessageBox("Error Saving Password.", NoTimeout, BoxButton::Ok, BoxType::Error);
}

QString TLogon::LastUser() const
{
    return FUnit->Owner().Database().FindUnit(FUnit->UnitNumber()).value_or(UnitRow()).lastUser;
}

std::optional<QString> TLogon::GetRememberedPassword(const QString& userName) const
{
    const int user = FUnit->FindUser(userName);
    if (!reg::Users.HasElement(user) || !FUnit->Map()[reg::UserSavePassword(user)].AsBoolean() ||
        !ReadUnitIniBool(FUnit->Directory(), RememberedUsers, QString::number(user), false))
        return std::nullopt;
    return FUnit->Map()[reg::UserPassword(user)].AsString();
}

} // namespace telvo::manager
