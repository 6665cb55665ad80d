#pragma once

#include "platform/core/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace telvo {

struct MailMessage {
    /// Addresses are bare: "ann@example.com".
    QString fromAddress;
    QString fromName;
    QStringList recipients;
    QString subject;
    /// Its lines may end in CR, LF or both.
    QString body;
};

/// The bare addresses of a list such as `ann@a.com; "Lee, Bo" <bo@b.com>, cy@c.com`.
QStringList SplitAddressList(const QString& list);

/// The message as it travels, dated now. Fails without a recipient, and for an address with a blank, a control
/// character or an angle bracket. Name, subject and body may hold anything: they are encoded where they need it, and
/// a line break in the name or the subject becomes a space.
Result<QByteArray> ComposeMail(const MailMessage& message);

} // namespace telvo
