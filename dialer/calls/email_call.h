#pragma once

#include "dialer/calls/call.h"
#include "platform/dialup/dialup.h"
#include "platform/net/smtp_client.h"

#include <memory>

namespace telvo::dialer {

/// Mails the alarm, over the local network or over a dial-up connection made for it.
class TEmailCall final : public TCall {
public:
    using TCall::TCall;

    PortMode Mode() const override { return PortMode::Email; }
    bool Start() override;
    void Step(std::chrono::seconds elapsed) override;
    void Abort() override;
    void CleanUp() override;

private:
    enum class State { Connecting, Connected, ConnectFailed, Sending, Failed, Accepted, Done };

    bool DialRas();
    void HangupRas();
    bool ConnectEmail();
    void Send();
    void TakeOutcome(const NetResult& outcome);
    void Fail(const QString& status);

    State FState = State::Done;
    std::unique_ptr<TSmtpClient> FSmtp;
    TDialup FDialup;
};

} // namespace telvo::dialer
