#pragma once

#include "platform/core/programs.h"
#include "platform/core/result.h"
#include "platform/core/timer.h"

#include <QObject>
#include <QTemporaryFile>

#include <memory>

namespace telvo {

/// For dialling without a phone-book entry.
struct DialupAccount {
    QString number;
    QString userName;
    QString password;
};

enum class DialupState { Down, Dialing, Connected, HangingUp };

/// One dial-up network connection, held by a `pppd` child process. The modem's port must be closed meanwhile.
/// Destroying it hangs up without waiting.
class TDialup : public QObject {
    Q_OBJECT

public:
    explicit TDialup(QObject* parent = nullptr);
    ~TDialup() override;

    /// Begins to dial. Unless it fails here, `Connected` or `Failed` follows.
    Result<> StartDial(const QString& entry);
    Result<> StartDial(const DialupAccount& account);
    /// Dials, and pumps until the connection is up or has failed. This object may be gone afterwards.
    Result<> Dial(const QString& entry);
    /// Ends this object's dial or connection, and pumps until it is gone. No signal tells of it.
    void HangUp();

    DialupState State() const { return FState; }
    /// Why the last dial failed.
    QString LastError() const { return FLastError; }

signals:
    /// "Dialing", "Modem connected", "Authenticated", "Connected".
    void StatusChanged(const QString& status);
    void Connected();
    void Failed(const QString& reason);
    /// A connection that was up has dropped.
    void Disconnected();

private:
    Result<> Launch(const QString& entry, const QStringList& options);
    void FollowLog();
    void GiveUp();
    void Ended(int exitCode);

    TChildProcess* FChild = nullptr;
    std::unique_ptr<QTemporaryFile> FAccountFile;
    Timer FDeadline;
    DialupState FState = DialupState::Down;
    std::size_t FStagesPassed = 0;
    QString FLastError;
};

} // namespace telvo
