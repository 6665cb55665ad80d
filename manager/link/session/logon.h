#pragma once

#include "manager/link/session/online_unit.h"

#include <QObject>
#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace telvo::manager {

/// Stands in the password box for a password that is remembered.
inline constexpr auto PasswordMask = "********";
/// The maker's support user, whose password is never remembered.
inline constexpr auto SupportUserName = "@Fieldtech";

/// What a unit's "Current Access Level" gives.
Access AccessOfLevel(int level);

/// The logon to a unit that is connecting or online, without its dialog.
class TLogon : public QObject {
    Q_OBJECT

public:
    explicit TLogon(TOnlineUnit& unit);

    /// Sends name and password, and tells whether the unit granted access. Pumps every message.
    bool DoLogin(const QString& userName, const QString& password);
    /// `DoLogin` with what the operator typed: an empty or masked password stands for the remembered one. A user
    /// who gets in becomes the unit's last user.
    bool LoginAsTyped(const QString& userName, const QString& password, bool remember);
    /// Ends the waits of the logon that is running.
    void Cancel() { FCancelled = true; }
    /// No further try makes sense: the operator cancelled, or the unit is gone.
    bool IsOver() const { return FCancelled || !FUnit->CanTransact(); }

    QString LastUser() const;
    std::optional<QString> GetRememberedPassword(const QString& userName) const;
    bool HasRememberedPassword(const QString& userName) const { return GetRememberedPassword(userName).has_value(); }

    /// Who logs in, what is being sent, and the outcome.
    const std::array<QString, 3>& Status() const { return FStatus; }

signals:
    void StatusChanged();
    /// The exchange is over, and can no longer be cancelled.
    void Decided();

private:
    bool Exchange(const QString& userName, const QString& password);
    bool Send(int index, const QString& text);
    void Report(const QString& action, const QString& outcome);
    void RememberPassword(int user);

    const std::shared_ptr<TOnlineUnit> FUnit;
    std::array<QString, 3> FStatus;
    bool FCancelled = false;
};

} // namespace telvo::manager
