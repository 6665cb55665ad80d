#include "platform/automation/automation_client.h"

#include "platform/automation/automation_wire.h"
#include "platform/core/programs.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

#include <csignal>
#include <thread>

namespace telvo {
namespace {

using namespace automation;

constexpr std::chrono::milliseconds ConnectInterval{20};
/// A server that is started while its predecessor is still closing gives way, so one start may not be enough.
constexpr std::chrono::milliseconds RestartInterval{1000};
constexpr int MaxStarts = 5;

} // namespace

TAutomationClient::TAutomationClient(std::chrono::milliseconds timeout)
    : FSocket(std::make_unique<QLocalSocket>()), FTimeout(timeout)
{
}

TAutomationClient::TAutomationClient(TAutomationClient&&) noexcept = default;
TAutomationClient::~TAutomationClient() = default;

Result<TAutomationClient> TAutomationClient::Create(const QString& className, const QString& program,
                                                    std::chrono::milliseconds timeout)
{
    int server = 0;
    int starts = 0;
    QDeadlineTimer nextStart(0);
    for (const QDeadlineTimer deadline(timeout); !deadline.hasExpired(); std::this_thread::sleep_for(ConnectInterval)) {
        TAutomationClient client(timeout);
        client.FSocket->connectToServer(SocketPath(className));
        if (client.IsConnected()) {
            const Result<QJsonValue> created = client.AwaitReply();
            if (created)
                return client;
            if (client.IsConnected())
                return created.Failure();
        } else if (nextStart.hasExpired() && (server == 0 || ::kill(server, 0) != 0)) {
            if (++starts > MaxStarts)
                break;
            const Result<int> started = StartProgram({program, {"-Embedding"}, {}});
            if (!started)
                return started.Failure();
            server = *started;
            nextStart.setRemainingTime(RestartInterval);
        }
    }
    return Error{program + " did not start"};
}

Result<QJsonValue> TAutomationClient::Call(int member, const QJsonArray& arguments)
{
    if (IsConnected()) {
        FSocket->write(ToLine({{MemberKey, member}, {ArgumentsKey, arguments}}));
        FSocket->flush();
    }
    return AwaitReply();
}

bool TAutomationClient::IsConnected() const
{
    return FSocket->state() == QLocalSocket::ConnectedState;
}

Result<QJsonValue> TAutomationClient::AwaitReply()
{
    const QDeadlineTimer deadline(FTimeout);
    QByteArray line;
    for (++FRepliesDue; FRepliesDue > 0;) {
        if (FSocket->canReadLine()) {
            line = FSocket->readLine();
            --FRepliesDue;
        } else if (!IsConnected()) {
            return Error{"The server is not available"};
        } else if (deadline.hasExpired()) {
            return Error{"The server does not answer"};
        } else {
            FSocket->waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        }
    }
    const QJsonObject reply = QJsonDocument::fromJson(line).object();
    if (!reply.contains(ResultKey))
        return Error{reply[ErrorKey].toString("The server's reply is malformed")};
    return reply[ResultKey];
}

} // namespace telvo
