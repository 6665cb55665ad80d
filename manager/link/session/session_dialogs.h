#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace telvo::manager {

class TLogon;

enum class ConnectStep { OpenPort, Identify, Seed };
enum class DisconnectStep { RemovePolls, ClosePort };

/// A progress dialog, shown for as long as it lives.
class TConnectProgress {
public:
    virtual ~TConnectProgress() = default;
    virtual void SetStep(ConnectStep step, const QString& text) = 0;
    virtual void DisableAbort() = 0;
};

class TDisconnectProgress {
public:
    virtual ~TDisconnectProgress() = default;
    virtual void SetStep(DisconnectStep step, const QString& text) = 0;
};

/// The windows that a unit's session needs. manager/link/dialogs has the real ones.
class TSessionDialogs {
public:
    virtual ~TSessionDialogs() = default;

    virtual std::unique_ptr<TConnectProgress> ShowConnecting(const QString& caption, std::function<void()> abort) = 0;
    virtual std::unique_ptr<TDisconnectProgress> ShowDisconnecting(const QString& caption) = 0;
    /// Lets the operator try until the unit grants access (true), or the operator gives up.
    virtual bool AskLogon(TLogon& logon) = 0;
    /// Shows one logon that needs no input.
    virtual bool ShowLogon(TLogon& logon, const QString& userName, const QString& password) = 0;
};

} // namespace telvo::manager
