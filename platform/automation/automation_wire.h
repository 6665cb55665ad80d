#pragma once

#include "platform/core/folders.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

/// What an automation client and its server agree on. Each request and each reply is one line of JSON.
namespace telvo::automation {

/// The server's first line on a connection is the reply to the creation of the object.
inline constexpr QLatin1StringView MemberKey{"member"};
inline constexpr QLatin1StringView ArgumentsKey{"arguments"};
inline constexpr QLatin1StringView ResultKey{"result"};
inline constexpr QLatin1StringView ErrorKey{"error"};

inline constexpr qint64 MaxLineLength = 1 << 20;

inline QString SocketPath(const QString& className)
{
    return RuntimeFolder() + '/' + className + ".socket";
}

inline QByteArray ToLine(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace telvo::automation
