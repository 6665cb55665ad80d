#include "platform/messages/message.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace telvo {

MessageNumber RegisteredMessage(const QString& name)
{
    // A digest needs no shared table, and with two thousand million numbers a few dozen names do not collide.
    constexpr MessageNumber Count = std::numeric_limits<std::int32_t>::max() - msg::FirstRegistered;
    const QByteArray digest = QCryptographicHash::hash(name.toLower().toUtf8(), QCryptographicHash::Sha256);
    return msg::FirstRegistered + qFromBigEndian<quint32>(digest.constData()) % Count;
}

} // namespace telvo
