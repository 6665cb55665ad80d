#pragma once

#include "platform/core/hand_over.h"
#include "platform/core/result.h"
#include "platform/core/timer.h"
#include "platform/messages/pump.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace telvo {

class TCurlSession;

enum class NetFailure {
    /// The server was not reached, or the connection broke.
    Connection,
    /// The server said no.
    Refused,
    TimedOut,
    Aborted,
    /// A file of this computer could not be read or written.
    Local
};

struct NetError {
    QString message;
    NetFailure kind = NetFailure::Connection;
};

using NetResult = Result<void, NetError>;

struct NetAccount {
    /// A name or address, with ":port" if that is not the usual one.
    QString host;
    QString userName;
    QString password;
};

/// What the FTP and SMTP clients share: one request at a time, run on a thread of its own over a connection that
/// lasts between requests. Signals arrive in the owner's thread.
///
/// A `Start` function fails when the client is busy or a value is unfit to send; otherwise `Finished` follows, once.
class TNetClient : public QObject {
    Q_OBJECT

public:
    /// Drops the connection at once.
    ~TNetClient() override;

    /// How long a request may go without a reply or a byte moved. Zero is no limit; the default is a minute.
    void SetTimeout(std::chrono::milliseconds timeout) { FTimeout = timeout; }

    bool IsBusy() const { return !*FOutcome; }
    /// From a successful login until the logout, or a failure that is not the server's refusal.
    bool IsConnected() const { return FConnected; }
    /// The number of the server's last reply; 0 before any.
    int LastReply() const;
    /// Of the running or last transfer.
    qint64 BytesTransferred() const;

    /// Says QUIT and closes the connection.
    Result<> StartLogout();
    /// Drops the connection. A running request finishes as `Aborted`.
    void Abort();

    /// Pumps until a request has finished: `client.Await(client.StartLogin(account))`. One that did not start gives
    /// its reason as `Local`. The client may be gone afterwards.
    NetResult Await(const Result<>& started, const PumpOptions& options = {});

signals:
    void Finished(const telvo::NetResult& outcome);
    /// The server has greeted.
    void Opened();
    void Progressed(qint64 bytes);
    /// "> CWD web", "< 250 OK". Commands that carry a user name or password are left out.
    void Logged(const QString& line);

protected:
    /// Runs on the request's thread, so it touches nothing but the session and what it has captured by value.
    using Request = std::function<NetResult(TCurlSession& session)>;

    explicit TNetClient(QObject* parent);

    /// Opens a new connection, and gives the session the server's address and the account.
    Result<> StartLogin(const char* scheme, const NetAccount& account, Request login);
    /// Needs an earlier `StartLogin`. A connection that was lost since is made again.
    Result<> Start(Request request);

    /// Refuses a value that would end a command's line.
    static Result<> CheckOneLine(const QString& what, const QString& value);

private:
    using Outcome = std::optional<NetResult>;

    Result<> Launch(Request request, bool leavesConnected);
    void CheckSilence();
    void Finish(NetResult outcome, bool leavesConnected);
    /// Hands a call from the request's thread to the client's.
    void Post(std::function<void()> call) { FHandOver.Post(std::move(call)); }

    std::unique_ptr<TCurlSession> FSession;
    /// Outlives the request's thread, which is joined in the destructor.
    THandOver FHandOver{this};
    std::jthread FThread;
    /// Shared with whoever is in `Await`.
    std::shared_ptr<Outcome> FOutcome = std::make_shared<Outcome>(NetResult());
    std::chrono::milliseconds FTimeout = std::chrono::minutes(1);
    Timer FSilence;
    bool FTimedOut = false;
    bool FConnected = false;
    bool FHasAccount = false;
};

} // namespace telvo
