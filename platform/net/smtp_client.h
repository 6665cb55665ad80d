#pragma once

#include "platform/net/mail_message.h"
#include "platform/net/net_client.h"

namespace telvo {

/// Plain SMTP.
class TSmtpClient : public TNetClient {
public:
    explicit TSmtpClient(QObject* parent = nullptr) : TNetClient(parent) {}

    /// Connects and greets, and with a password logs in by the LOGIN method. Success leaves `LastReply` at 250.
    Result<> StartLogin(const NetAccount& account);
    /// Succeeds only when the server took every recipient and answered 250 to the end of the message.
    Result<> StartSend(const MailMessage& message);
};

} // namespace telvo
