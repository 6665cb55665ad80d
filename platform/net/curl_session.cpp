#include "platform/net/curl_session.h"

#include "platform/core/file_descriptor.h"

#include <QRegularExpression>

#include <array>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace telvo {
namespace {

constexpr int Greeting = 220;
constexpr int Farewell = 221;
constexpr int FirstNegativeReply = 400;
/// Small, so that progress on a slow line tells what has left and not what the kernel has swallowed.
constexpr int SendBufferSize = 32 * 1024;
/// The client's own time-out decides; libcurl's only must not come first.
constexpr long LibraryTimeoutSeconds = 24L * 60 * 60;

ino_t InodeOf(int descriptor)
{
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 ? status.st_ino : 0;
}

TCurlSession& SessionOf(void* pointer)
{
    return *static_cast<TCurlSession*>(pointer);
}

std::size_t ReadSource(char* buffer, std::size_t /*one*/, std::size_t size, void* source)
{
    const qint64 count = static_cast<QIODevice*>(source)->read(buffer, static_cast<qint64>(size));
    return count < 0 ? CURL_READFUNC_ABORT : static_cast<std::size_t>(count);
}

int SeekSource(void* source, curl_off_t offset, int origin)
{
    return origin == SEEK_SET && static_cast<QIODevice*>(source)->seek(offset) ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_FAIL;
}

std::size_t WriteSink(char* bytes, std::size_t /*one*/, std::size_t size, void* transfer)
{
    const auto& sink = static_cast<const TCurlSession::Transfer*>(transfer)->sink;
    return !sink || sink({bytes, static_cast<qsizetype>(size)}) ? size : CURL_WRITEFUNC_ERROR;
}

} // namespace

TCurlSession::TCurlSession(Listener listener) : FListener(std::move(listener))
{
    [[maybe_unused]] static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
}

TCurlSession::~TCurlSession()
{
    Close();
}

void TCurlSession::SetServer(const QByteArray& address, const NetAccount& account)
{
    FAddress = address;
    FAccount = account;
    FLastReply = 0;
}

NetResult TCurlSession::Perform(const Transfer& transfer)
{
    if (!FHandle)
        FHandle = curl_easy_init();
    if (!FHandle)
        return NetError{"Cannot start the network library", NetFailure::Local};

    std::array<char, CURL_ERROR_SIZE> detail{};
    FRefusal.clear();
    SetCommonOptions(transfer);
    SetCallbacks();
    SetData(transfer);
    curl_easy_setopt(FHandle, CURLOPT_ERRORBUFFER, detail.data());
    transfer.configure(FHandle);
    const CURLcode code = curl_easy_perform(FHandle);
    // The connection stays, and no option is left pointing into this call.
    curl_easy_reset(FHandle);
    if (code != CURLE_OK)
        return Explain(code, detail.data());
    return {};
}

void TCurlSession::Close()
{
    curl_easy_cleanup(std::exchange(FHandle, nullptr));
}

void TCurlSession::BeginRequest()
{
    FAborted = false;
    FBytes = 0;
    FLastActivity = Clock::Now();
}

void TCurlSession::Abort()
{
    // Some of libcurl's waits ask no callback; a socket that is shut down ends them all.
    const std::scoped_lock lock(FSocketsMutex);
    FAborted = true;
    for (const auto& [socket, inode] : std::exchange(FSockets, {})) {
        const TFileDescriptor held(::fcntl(socket, F_DUPFD_CLOEXEC, 0));
        if (held && InodeOf(held.Get()) == inode)
            ::shutdown(held.Get(), SHUT_RDWR);
    }
}

qint64 TCurlSession::TakeProgress()
{
    FProgressPending = false;
    return FBytes;
}

void TCurlSession::SetCommonOptions(const Transfer& transfer)
{
    curl_easy_setopt(FHandle, CURLOPT_URL, QByteArray(FAddress + transfer.path).constData());
    curl_easy_setopt(FHandle, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(FHandle, CURLOPT_PROXY, "");
    curl_easy_setopt(FHandle, CURLOPT_NOSIGNAL, 1L);
    // An abort does not wait for a name server.
    curl_easy_setopt(FHandle, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(FHandle, CURLOPT_CONNECTTIMEOUT, LibraryTimeoutSeconds);
    curl_easy_setopt(FHandle, CURLOPT_SERVER_RESPONSE_TIMEOUT, LibraryTimeoutSeconds);
    if (!FAccount.userName.isEmpty()) {
        curl_easy_setopt(FHandle, CURLOPT_USERNAME, FAccount.userName.toUtf8().constData());
        curl_easy_setopt(FHandle, CURLOPT_PASSWORD, FAccount.password.toUtf8().constData());
    }
}

void TCurlSession::SetCallbacks()
{
    const curl_sockopt_callback onSocket = [](void* session, curl_socket_t socket, curlsocktype) {
        SessionOf(session).Track(socket);
        return SessionOf(session).FAborted ? CURL_SOCKOPT_ERROR : CURL_SOCKOPT_OK;
    };
    const curl_xferinfo_callback onProgress = [](void* session, curl_off_t, curl_off_t down, curl_off_t,
                                                 curl_off_t up) {
        SessionOf(session).TakeBytes(std::max(down, up));
        return SessionOf(session).FAborted ? 1 : 0;
    };
    const curl_debug_callback onText = [](CURL*, curl_infotype kind, char* text, std::size_t size, void* session) {
        if (kind == CURLINFO_HEADER_IN || kind == CURLINFO_HEADER_OUT) {
            const QString line = QString::fromUtf8(text, static_cast<qsizetype>(size)).trimmed();
            SessionOf(session).TakeLine(kind == CURLINFO_HEADER_IN, line);
        }
        return 0;
    };
    curl_easy_setopt(FHandle, CURLOPT_SOCKOPTFUNCTION, onSocket);
    curl_easy_setopt(FHandle, CURLOPT_SOCKOPTDATA, this);
    curl_easy_setopt(FHandle, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(FHandle, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(FHandle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(FHandle, CURLOPT_DEBUGFUNCTION, onText);
    curl_easy_setopt(FHandle, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(FHandle, CURLOPT_VERBOSE, 1L);
}

void TCurlSession::SetData(const Transfer& transfer)
{
    curl_easy_setopt(FHandle, CURLOPT_WRITEFUNCTION, &WriteSink);
    curl_easy_setopt(FHandle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(FHandle, CURLOPT_NOBODY, transfer.source || transfer.sink ? 0L : 1L);
    if (!transfer.source)
        return;
    curl_easy_setopt(FHandle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(FHandle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(transfer.source->size()));
    curl_easy_setopt(FHandle, CURLOPT_READFUNCTION, &ReadSource);
    curl_easy_setopt(FHandle, CURLOPT_READDATA, transfer.source);
    curl_easy_setopt(FHandle, CURLOPT_SEEKFUNCTION, &SeekSource);
    curl_easy_setopt(FHandle, CURLOPT_SEEKDATA, transfer.source);
}

NetError TCurlSession::Explain(CURLcode code, const char* detail) const
{
    if (FAborted)
        return {"Aborted", NetFailure::Aborted};
    if (FLastReply >= FirstNegativeReply && !FRefusal.isEmpty())
        return {FRefusal, NetFailure::Refused};
    const QString text = QString::fromUtf8(*detail ? detail : curl_easy_strerror(code));
    if (code == CURLE_WRITE_ERROR || code == CURLE_ABORTED_BY_CALLBACK)
        return {text, NetFailure::Local};
    return {text, code == CURLE_LOGIN_DENIED ? NetFailure::Refused : NetFailure::Connection};
}

void TCurlSession::Track(int socket)
{
    // A child that inherited it would keep the connection open.
    ::fcntl(socket, F_SETFD, FD_CLOEXEC);
    ::setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &SendBufferSize, sizeof SendBufferSize);
    const std::scoped_lock lock(FSocketsMutex);
    FSockets[socket] = InodeOf(socket);
}

void TCurlSession::TakeLine(bool isReply, const QString& line)
{
    // Only commands known to be harmless: a login's lines can look like anything.
    static const QRegularExpression harmless(
        "^(EHLO|HELO|NOOP|MAIL|RCPT|DATA|QUIT|PWD|CWD|TYPE|EPSV|PASV|EPRT|PORT|LIST|SIZE|RETR|STOR)( |$)");
    static const QRegularExpression lastOfReply(R"(^(\d{3})( |$))");

    FLastActivity = Clock::Now();
    if (isReply || line.contains(harmless))
        FListener.onLine((isReply ? "< " : "> ") + line);
    const int reply = isReply ? lastOfReply.match(line).captured(1).toInt() : 0;
    // The farewell that follows a failure says nothing about it.
    if (reply == 0 || reply == Farewell)
        return;
    FLastReply = reply;
    if (reply == Greeting)
        FListener.onGreeting();
    else if (reply >= FirstNegativeReply)
        FRefusal = line;
}

void TCurlSession::TakeBytes(qint64 bytes)
{
    if (bytes <= FBytes)
        return;
    FBytes = bytes;
    FLastActivity = Clock::Now();
    if (!FProgressPending.exchange(true))
        FListener.onProgress();
}

} // namespace telvo
