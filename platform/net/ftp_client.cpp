#include "platform/net/ftp_client.h"

#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/net/curl_session.h"

#include <QFile>
#include <QRegularExpression>

namespace telvo {
namespace {

constexpr qsizetype MaxListingSize = qsizetype{64} << 20;

NetResult Perform(TCurlSession& session, FtpMode mode, TCurlSession::Transfer transfer)
{
    transfer.configure = [mode](CURL* handle) {
        curl_easy_setopt(handle, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
        if (mode == FtpMode::Active)
            curl_easy_setopt(handle, CURLOPT_FTPPORT, "-");
    };
    return session.Perform(transfer);
}

NetResult Store(TCurlSession& session, FtpMode mode, const QString& localPath, const QByteArray& path)
{
    QFile file(ResolvePath(localPath, EntryKind::File));
    if (!file.open(QIODevice::ReadOnly))
        return NetError{QString("Cannot read %1: %2").arg(localPath, file.errorString()), NetFailure::Local};
    return Perform(session, mode, {.path = path, .source = &file});
}

NetResult Retrieve(TCurlSession& session, FtpMode mode, const QByteArray& path, const QString& localPath)
{
    TFileSaver file(localPath);
    const auto save = [&](QByteArrayView bytes) {
        file.Write(bytes);
        return static_cast<bool>(file.Status());
    };
    NetResult fetched = Perform(session, mode, {.path = path, .sink = save});
    const Result<> saved = fetched ? file.Commit() : file.Status();
    return saved ? fetched : NetError{saved.Message(), NetFailure::Local};
}

} // namespace

Result<> TFtpClient::StartLogin(const NetAccount& account)
{
    Result<> started = TNetClient::StartLogin(
        "ftp", account, [mode = FMode](TCurlSession& session) { return Perform(session, mode, {}); });
    if (started)
        FFolder.clear();
    return started;
}

Result<> TFtpClient::StartChangeFolder(const QString& folder)
{
    if (Result<> fit = CheckOneLine("remote folder", folder); !fit)
        return fit;
    const QByteArray path = folder.isEmpty() ? QByteArray() : folder.toUtf8().toPercentEncoding() + '/';
    Result<> started =
        Start([mode = FMode, path](TCurlSession& session) { return Perform(session, mode, {.path = path}); });
    // Also when it is refused: what follows then fails, and never lands in another folder.
    if (started)
        FFolder = path;
    return started;
}

Result<> TFtpClient::StartList()
{
    const auto listing = std::make_shared<QByteArray>();
    Result<> started = Start([mode = FMode, path = FFolder, listing](TCurlSession& session) {
        const auto collect = [&](QByteArrayView bytes) { return listing->append(bytes).size() <= MaxListingSize; };
        return Perform(session, mode, {.path = path, .sink = collect});
    });
    if (started)
        FListing = listing;
    return started;
}

Result<> TFtpClient::StartStore(const QString& localPath, const QString& remoteName)
{
    const Result<QByteArray> path = PathOf(remoteName);
    if (!path)
        return path.Failure();
    return Start([=, mode = FMode](TCurlSession& session) { return Store(session, mode, localPath, *path); });
}

Result<> TFtpClient::StartRetrieve(const QString& remoteName, const QString& localPath)
{
    const Result<QByteArray> path = PathOf(remoteName);
    if (!path)
        return path.Failure();
    return Start([=, mode = FMode](TCurlSession& session) { return Retrieve(session, mode, *path, localPath); });
}

QStringList TFtpClient::Listing() const
{
    if (IsBusy())
        return {};
    return QString::fromUtf8(*FListing).split(QRegularExpression("[\r\n]"), Qt::SkipEmptyParts);
}

Result<QByteArray> TFtpClient::PathOf(const QString& remoteName) const
{
    if (const Result<> fit = CheckOneLine("remote file name", remoteName); !fit)
        return fit.Failure();
    if (remoteName.isEmpty() || remoteName.contains('/'))
        return Error{QString("\"%1\" is not a file name").arg(remoteName)};
    return QByteArray(FFolder + remoteName.toUtf8().toPercentEncoding());
}

} // namespace telvo
