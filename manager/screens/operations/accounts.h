#pragma once

#include "manager/link/session/online_unit.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace telvo::manager {

inline constexpr auto BlankUserName = "<blank username>";
/// The highest level that an account can be given, by the unit's numbering.
inline constexpr int AdministratorLevel = 4;

/// One of a unit's user accounts.
struct UserRecord {
    QString name;
    QString password;
    int level = 0;
    std::uint32_t lastLogin = 0; ///< Unit time; 0 is never.
    int loginCount = 0;
    bool savePassword = false;

    bool IsInUse() const { return !name.isEmpty() || level != 0 || lastLogin != 0 || loginCount != 0; }
    /// The name, or what stands in for it in a list.
    QString ShownName() const;
    QString LastLoginText() const;
};

UserRecord ReadUser(const TTelvoMap& map, int user);
std::vector<UserRecord> ReadUsers(const TTelvoMap& map);
/// The order of an account's writes on the line: an edit ends with the access level, a deletion with the
/// save-password flag.
enum class AccountChange { Edited, Deleted };

/// Writes the account's registers so that they reach the unit in the order of `change`, and gives the unit a moment to
/// acknowledge, pumping selectively.
void WriteUser(TOnlineUnit& unit, int user, const UserRecord& record, AccountChange change);

/// What a unit keeps of a name or password: all that a comparison may look at.
QString StoredUserText(const QString& typed);

/// Why an account cannot have this name; empty when it can.
QString UserNameProblem(const TTelvoMap& map, int user, const QString& name);

} // namespace telvo::manager
