#include "manager/screens/operations/accounts.h"

#include "manager/base/core/conversions.h"
#include "manager/base/core/pumping.h"
#include "platform/core/date_text.h"
#include "platform/core/text.h"

#include <algorithm>
#include <functional>

namespace telvo::manager {

namespace {
constexpr std::chrono::seconds AcknowledgeTimeout{2};
}

QString UserRecord::ShownName() const
{
    if (!IsInUse())
        return "<unused>";
    return name.isEmpty() ? BlankUserName : name;
}

QString UserRecord::LastLoginText() const
{
    return lastLogin == 0 ? "Never" : DateTimeText(UnitSecondsToDateTime(lastLogin));
}

UserRecord ReadUser(const TTelvoMap& map, int user)
{
    return {.name = map[reg::UserUsername(user)].AsString(),
            .password = map[reg::UserPassword(user)].AsString(),
            .level = map[reg::UserAccessLevel(user)].AsInteger(),
            .lastLogin = static_cast<std::uint32_t>(map[reg::UserLastLogin(user)].AsInteger()),
            .loginCount = map[reg::UserLoginCount(user)].AsInteger(),
            .savePassword = map[reg::UserSavePassword(user)].AsBoolean()};
}

std::vector<UserRecord> ReadUsers(const TTelvoMap& map)
{
    std::vector<UserRecord> users;
    for (const int user : reg::Users.Elements())
        users.push_back(ReadUser(map, user));
    return users;
}

void WriteUser(TOnlineUnit& unit, int user, const UserRecord& record, AccountChange change)
{
    TTelvoMap& map = unit.Map();
    using Write = std::function<void()>;
    const Write saveAndLevel[] = {
        [&] { map[reg::UserSavePassword(user)].SetBoolean(record.savePassword); },
        [&] { map[reg::UserAccessLevel(user)].SetInteger(record.level); },
    };
    const bool levelFirst = change == AccountChange::Deleted;
    const Write writes[] = {
        [&] { map[reg::UserUsername(user)].SetString(record.name); },
        [&] { map[reg::UserPassword(user)].SetString(record.password); },
        [&] { map[reg::UserLastLogin(user)].SetInteger(static_cast<std::int32_t>(record.lastLogin)); },
        [&] { map[reg::UserLoginCount(user)].SetInteger(record.loginCount); },
        saveAndLevel[levelFirst ? 1 : 0],
        saveAndLevel[levelFirst ? 0 : 1],
    };
    {
        const TWriteBatch batch(unit.Entry()->Queue());
        for (const Write& write : writes)
            write();
    }

    const auto isPending = [&map](int index) { return map[index].WritePending(); };
    PumpOptions pump = SelectivePump();
    pump.recheckEvery = std::chrono::milliseconds(10);
    PumpUntil([&] { return std::ranges::none_of(reg::Users.RegistersOf(user), isPending); }, AcknowledgeTimeout, pump);
}

QString StoredUserText(const QString& typed)
{
    return FromWindows1252(ToWindows1252(typed).left(RegisterLayout()[reg::UserUsername(0)].length));
}

QString UserNameProblem(const TTelvoMap& map, int user, const QString& name)
{
    // The accounts that are built into a unit begin with this.
    if (name.contains('@'))
        return "Illegal Character in Username.";
    for (const int other : reg::Users.Elements()) {
        const UserRecord record = ReadUser(map, other);
        if (other != user && record.IsInUse() && record.name == StoredUserText(name))
            return "Username: " + record.ShownName() +
                   QString(" already in use by User %1. It must be unique.").arg(other);
    }
    return {};
}

} // namespace telvo::manager
