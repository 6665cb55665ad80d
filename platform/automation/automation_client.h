#pragma once

#include "platform/core/result.h"

#include <QJsonArray>
#include <QJsonValue>

#include <chrono>
#include <memory>

class QLocalSocket;

namespace telvo {

/// Holds one object of an automation server; destroying it is the release.
///
/// It never pumps: whatever the server posts during a call is handled only after the caller has the result. Its
/// time-outs are real time, as they wait for another process.
class TAutomationClient {
public:
    static constexpr std::chrono::milliseconds DefaultTimeout = std::chrono::seconds(30);

    /// Creates an object of `className`, first starting `program` when nobody serves that class.
    static Result<TAutomationClient> Create(const QString& className, const QString& program,
                                            std::chrono::milliseconds timeout = DefaultTimeout);
    TAutomationClient(TAutomationClient&&) noexcept;
    ~TAutomationClient();

    Result<QJsonValue> Call(int member, const QJsonArray& arguments);
    /// False once a call has found the server gone.
    bool IsConnected() const;

private:
    explicit TAutomationClient(std::chrono::milliseconds timeout);

    Result<QJsonValue> AwaitReply();

    std::unique_ptr<QLocalSocket> FSocket;
    std::chrono::milliseconds FTimeout;
    /// Replies come in order, and those to calls that timed out are skipped.
    int FRepliesDue = 0;
};

} // namespace telvo
