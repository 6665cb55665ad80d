#include "platform/net/mail_message.h"

#include "platform/core/clock.h"
#include "platform/core/date_text.h"
#include "platform/core/text.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>

namespace telvo {
namespace {

constexpr qsizetype MaxLineLength = 998;
constexpr qsizetype MaxPlainHeaderLength = 900;
constexpr qsizetype Base64LineLength = 76;
/// At four bytes each they still fit an encoded word.
constexpr qsizetype CharactersPerWord = 10;

bool IsPlainHeader(const QString& text)
{
    return text.size() <= MaxPlainHeaderLength && !text.contains(QRegularExpression(R"([^ -~]|=\?)"));
}

QString EncodedWords(const QString& text)
{
    const std::u32string characters = text.toStdU32String();
    QStringList words;
    for (std::size_t at = 0; at < characters.size(); at += CharactersPerWord) {
        const QString piece = QString::fromStdU32String(characters.substr(at, CharactersPerWord));
        words += "=?UTF-8?B?" + QString::fromLatin1(piece.toUtf8().toBase64()) + "?=";
    }
    return words.join("\r\n ");
}

QString Sender(const MailMessage& message)
{
    QString name = AsOneLine(message.fromName);
    name = IsPlainHeader(name) ? '"' + name.replace('\\', "\\\\").replace('"', "\\\"") + '"' : EncodedWords(name);
    return message.fromName.isEmpty() ? message.fromAddress : name + " <" + message.fromAddress + '>';
}

QString DateNow()
{
    const int minutes = QDateTime::currentDateTime().offsetFromUtc() / 60;
    return FormatDateTime(u"ddd, d mmm yyyy hh:nn:ss", Clock::WallTime()) +
           QString::asprintf(" %+05d", minutes / 60 * 100 + minutes % 60);
}

/// From the header that names the encoding to the end of the message.
QByteArray EncodedBody(QString body)
{
    body.replace("\r\n", "\n").replace('\r', '\n');
    if (!body.endsWith('\n'))
        body += '\n';
    const auto fits = [](const QString& line) { return line.size() <= MaxLineLength; };
    const bool plain =
        !body.contains(QRegularExpression(R"([^\t\n -~])")) && std::ranges::all_of(body.split('\n'), fits);
    const QByteArray text = body.toUtf8().replace('\n', "\r\n");
    if (plain)
        return "Content-Transfer-Encoding: 7bit\r\n\r\n" + text;

    QByteArray result = "Content-Transfer-Encoding: base64\r\n\r\n";
    const QByteArray encoded = text.toBase64();
    for (qsizetype at = 0; at < encoded.size(); at += Base64LineLength)
        result += encoded.mid(at, Base64LineLength) + "\r\n";
    return result;
}

} // namespace

QStringList SplitAddressList(const QString& list)
{
    const QRegularExpression item(R"((?:"[^"]*+"|[^,;])++)");
    const QRegularExpression bracketed(R"(<([^<>]*)>\z)");
    QStringList addresses;
    for (const QRegularExpressionMatch& match : item.globalMatch(list)) {
        const QString text = match.captured().trimmed();
        const QRegularExpressionMatch inner = bracketed.match(text);
        if (!text.isEmpty())
            addresses += inner.hasMatch() ? inner.captured(1).trimmed() : text;
    }
    return addresses;
}

Result<QByteArray> ComposeMail(const MailMessage& message)
{
    if (message.recipients.isEmpty())
        return Error{"The message has no recipient"};
    const QRegularExpression unfit(R"([\x00-\x20\x7F-\x9F<>])");
    for (const QString& address : message.recipients + QStringList(message.fromAddress)) {
        if (address.isEmpty() || address.contains(unfit))
            return Error{QString("\"%1\" is not an e-mail address").arg(address.simplified())};
    }

    const QString id = QUuid::createUuid().toString(QUuid::Id128) + '@' + message.fromAddress.section('@', -1);
    const QString subject = AsOneLine(message.subject);
    const QStringList headers = {"Date: " + DateNow(),
                                 "From: " + Sender(message),
                                 "To: " + message.recipients.join(",\r\n "),
                                 "Subject: " + (IsPlainHeader(subject) ? subject : EncodedWords(subject)),
                                 "Message-ID: <" + id + '>',
                                 "MIME-Version: 1.0",
                                 "Content-Type: text/plain; charset=UTF-8"};
    return QByteArray(headers.join("\r\n").toUtf8() + "\r\n" + EncodedBody(message.body));
}

} // namespace telvo
