#include "tests/rig/unit/model/logon.h"

#include "tests/rig/unit/model/addresses.h"

namespace telvo::rig {
namespace {

constexpr int AnonymousUser = 98;
/// The account under which the manager answers a unit's call.
constexpr auto CallName = "@Report";
constexpr auto CallPassword = "@FetchLogs";
constexpr int CallLevel = 2;

} // namespace

bool TLogon::Permits(const Frame& request) const
{
    if (FGrant.level != 0 || FMemory.Byte(at::PasswordsEnabled) == 0 || request.Function() == ReportSlaveId)
        return true;
    const int address = request.Address();
    if (request.Function() == ReadRegisters)
        return (address == at::PasswordsEnabled || address == at::AccessLevel) && request.Size() == 2;
    return (address == at::UserName || address == at::Password) && request.Size() <= at::LogonTextSize;
}

void TLogon::OnWritten(const Written& written)
{
    // After either: a logon sends the name first, a renewed one the password.
    if (!written.Covers(at::UserName) && !written.Covers(at::Password))
        return;
    const Grant grant = Check();
    if (grant != FGrant && grant.level != 0 && grant.user < UserCount) {
        FMemory.SetLong(at::User(grant.user).lastLogin, FMemory.Long(at::RealTimeClock));
        FMemory.Increment(at::User(grant.user).loginCount);
    }
    Store(grant);
}

void TLogon::Arrived(const Frame& request)
{
    if (FLogOffBefore == Any || request.Address() != FLogOffBefore)
        return;
    FLogOffBefore = Any;
    LogOff();
}

void TLogon::LogOff()
{
    FMemory.SetText(at::UserName, at::LogonTextSize, {});
    FMemory.SetText(at::Password, at::LogonTextSize, {});
    Store({});
}

TLogon::Grant TLogon::Check() const
{
    const auto text = [this](int address) { return FMemory.Text(address, at::LogonTextSize); };
    const QByteArray name = text(at::UserName);
    const QByteArray password = text(at::Password);
    if (name.isEmpty())
        return password.isEmpty() && FBlankUserLevel != 0 ? Grant{FBlankUserLevel, AnonymousUser} : Grant{};
    if (name == CallName && password == CallPassword)
        return {CallLevel, AnonymousUser};
    for (int number = 0; number < UserCount; ++number) {
        const at::User user(number);
        if (name == text(user.name) && password == text(user.password))
            return {FMemory.Word(user.level), number};
    }
    return {};
}

void TLogon::Store(const Grant& grant)
{
    FGrant = grant;
    FMemory.SetByte(at::AccessLevel, grant.level);
    FMemory.SetByte(at::UserNumber, grant.user);
}

} // namespace telvo::rig
