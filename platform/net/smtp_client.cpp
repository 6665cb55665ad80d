#include "platform/net/smtp_client.h"

#include "platform/net/curl_session.h"

#include <QBuffer>

#include <memory>

namespace telvo {
namespace {

void UseLoginMethod(CURL* handle)
{
    curl_easy_setopt(handle, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
}

/// libcurl connects only for the sake of a command.
NetResult Greet(TCurlSession& session)
{
    return session.Perform({.configure = [](CURL* handle) {
        UseLoginMethod(handle);
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "NOOP");
    }});
}

NetResult Send(TCurlSession& session, const MailMessage& message, QByteArray text)
{
    curl_slist* list = nullptr;
    for (const QString& recipient : message.recipients)
        list = curl_slist_append(list, recipient.toUtf8().constData());
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients(list, &curl_slist_free_all);

    QBuffer source(&text);
    source.open(QIODevice::ReadOnly);
    const auto address = [&](CURL* handle) {
        UseLoginMethod(handle);
        curl_easy_setopt(handle, CURLOPT_MAIL_FROM, message.fromAddress.toUtf8().constData());
        curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
    };
    return session.Perform({.source = &source, .configure = address});
}

} // namespace

Result<> TSmtpClient::StartLogin(const NetAccount& account)
{
    return TNetClient::StartLogin("smtp", account.password.isEmpty() ? NetAccount{.host = account.host} : account,
                                  Greet);
}

Result<> TSmtpClient::StartSend(const MailMessage& message)
{
    const Result<QByteArray> text = ComposeMail(message);
    if (!text)
        return text.Failure();
    return Start([=](TCurlSession& session) { return Send(session, message, *text); });
}

} // namespace telvo
