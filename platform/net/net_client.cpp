#include "platform/net/net_client.h"

#include "platform/net/curl_session.h"

#include <QRegularExpression>

namespace telvo {
namespace {

const Error Busy{"Another request is still running"};

} // namespace

TNetClient::TNetClient(QObject* parent) : QObject(parent), FSilence({}, [this] { CheckSilence(); })
{
    FSession = std::make_unique<TCurlSession>(
        TCurlSession::Listener{.onLine = [this](const QString& line) { Post([=, this] { emit Logged(line); }); },
                               .onGreeting = [this] { Post([this] { emit Opened(); }); },
                               .onProgress = [this] { Post([this] { emit Progressed(FSession->TakeProgress()); }); }});
}

TNetClient::~TNetClient()
{
    FSession->Abort();
    if (FThread.joinable())
        FThread.join();
    if (IsBusy())
        *FOutcome = NetError{"Aborted", NetFailure::Aborted};
}

int TNetClient::LastReply() const
{
    return FSession->LastReply();
}

qint64 TNetClient::BytesTransferred() const
{
    return FSession->Bytes();
}

Result<> TNetClient::StartLogout()
{
    if (IsBusy())
        return Busy;
    FHasAccount = false;
    const auto quit = [](TCurlSession& session) {
        session.Close();
        return NetResult();
    };
    return Launch(quit, false);
}

void TNetClient::Abort()
{
    FConnected = false;
    FSession->Abort();
}

NetResult TNetClient::Await(const Result<>& started, const PumpOptions& options)
{
    if (!started)
        return NetError{started.Message(), NetFailure::Local};
    const std::shared_ptr<Outcome> outcome = FOutcome;
    PumpUntil([&] { return outcome->has_value(); }, Forever, options);
    return outcome->value();
}

Result<> TNetClient::StartLogin(const char* scheme, const NetAccount& account, Request login)
{
    static const QRegularExpression hostForm(R"(\A([\w.-]+|\[[0-9A-Fa-f:.]+\])(:\d{1,5})?\z)");
    const QString host = account.host.trimmed();
    if (IsBusy())
        return Busy;
    if (!host.contains(hostForm))
        return Error{QString("\"%1\" is not a host name").arg(host.simplified())};
    if (Result<> fit = CheckOneLine("user name or password", account.userName + account.password); !fit)
        return fit;

    FHasAccount = true;
    FConnected = false;
    FSession->Abort();
    return Start(
        [=, login = std::move(login), server = scheme + ("://" + host.toLatin1()) + '/'](TCurlSession& session) {
            session.Close();
            session.SetServer(server, account);
            return login(session);
        });
}

Result<> TNetClient::Start(Request request)
{
    if (IsBusy())
        return Busy;
    if (!FHasAccount)
        return Error{"Not logged in"};
    return Launch(std::move(request), true);
}

Result<> TNetClient::CheckOneLine(const QString& what, const QString& value)
{
    if (value.contains('\r') || value.contains('\n') || value.contains(QChar::Null))
        return Error{QString("The %1 holds a line break or a NUL").arg(what)};
    return {};
}

Result<> TNetClient::Launch(Request request, bool leavesConnected)
{
    FOutcome = std::make_shared<Outcome>();
    FTimedOut = false;
    FSession->BeginRequest();
    if (FTimeout.count() > 0)
        FSilence.StartOnce(FTimeout);
    FThread = std::jthread([=, this, request = std::move(request)] {
        const NetResult outcome = request(*FSession);
        Post([=, this] { Finish(outcome, leavesConnected); });
    });
    return {};
}

void TNetClient::CheckSilence()
{
    const std::chrono::milliseconds left = FTimeout - Clock::Since(FSession->LastActivity());
    if (left.count() > 0)
        return FSilence.StartOnce(left);
    FTimedOut = true;
    Abort();
}

void TNetClient::Finish(NetResult outcome, bool leavesConnected)
{
    FThread.join();
    FSilence.Stop();
    // A success stands even when an abort crossed it: the server has what it confirmed.
    if (!outcome && FTimedOut)
        outcome = NetError{"The server does not respond", NetFailure::TimedOut};
    const bool stillUp = outcome || (FConnected && outcome.Failure().kind == NetFailure::Refused);
    FConnected = leavesConnected && stillUp && !FSession->IsAborted();
    *FOutcome = outcome;
    emit Finished(outcome);
}

} // namespace telvo
