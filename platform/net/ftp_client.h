#pragma once

#include "platform/net/net_client.h"

#include <QByteArray>
#include <QStringList>

#include <memory>

namespace telvo {

/// Who opens the data connection: in active mode, the server.
enum class FtpMode { Active, Passive };

/// Plain FTP with binary transfers. A transfer succeeds only when the server has confirmed it.
class TFtpClient : public TNetClient {
public:
    explicit TFtpClient(FtpMode mode, QObject* parent = nullptr) : TNetClient(parent), FMode(mode) {}

    Result<> StartLogin(const NetAccount& account);
    /// Later requests work in `folder`, which is absolute or starts from the login folder. Empty is the login folder.
    Result<> StartChangeFolder(const QString& folder);
    /// Fetches the folder's full listing, for `Listing`.
    Result<> StartList();
    /// Replaces the server's file.
    Result<> StartStore(const QString& localPath, const QString& remoteName);
    /// The local file is replaced only by a complete download.
    Result<> StartRetrieve(const QString& remoteName, const QString& localPath);

    /// The lines of the last listing, as the server laid them out. None while a request runs.
    QStringList Listing() const;

private:
    Result<QByteArray> PathOf(const QString& remoteName) const;

    FtpMode FMode;
    /// Escaped, with its closing slash.
    QByteArray FFolder;
    std::shared_ptr<QByteArray> FListing = std::make_shared<QByteArray>();
};

} // namespace telvo
