#pragma once

#include "platform/core/clock.h"
#include "platform/net/net_client.h"

#include <QByteArray>
#include <QIODevice>

#include <atomic>
#include <curl/curl.h>
#include <functional>
#include <map>
#include <mutex>
#include <sys/types.h>

namespace telvo {

/// The libcurl side of a `TNetClient`. The request's thread drives it; the owner's may abort it and look at it.
class TCurlSession {
public:
    /// Called on the request's thread. `onProgress` is not called again before `TakeProgress`.
    struct Listener {
        std::function<void(const QString& line)> onLine;
        std::function<void()> onGreeting;
        std::function<void()> onProgress;
    };

    struct Transfer {
        /// After the server's address, escaped.
        QByteArray path;
        /// With neither, no data moves.
        QIODevice* source = nullptr;
        std::function<bool(QByteArrayView bytes)> sink;
        /// Sets what is particular to the protocol.
        std::function<void(CURL* handle)> configure;
    };

    explicit TCurlSession(Listener listener);
    ~TCurlSession();

    void SetServer(const QByteArray& address, const NetAccount& account);
    NetResult Perform(const Transfer& transfer);
    /// Says QUIT to a server that is still connected, and waits for its reply.
    void Close();

    // For the owner's thread.
    void BeginRequest();
    void Abort();
    bool IsAborted() const { return FAborted; }
    Instant LastActivity() const { return FLastActivity; }
    int LastReply() const { return FLastReply; }
    qint64 Bytes() const { return FBytes; }
    qint64 TakeProgress();

private:
    void SetCommonOptions(const Transfer& transfer);
    void SetCallbacks();
    void SetData(const Transfer& transfer);
    NetError Explain(CURLcode code, const char* detail) const;
    void Track(int socket);
    void TakeLine(bool isReply, const QString& line);
    void TakeBytes(qint64 bytes);

    Listener FListener;
    CURL* FHandle = nullptr;
    QByteArray FAddress;
    NetAccount FAccount;
    /// The last negative reply of this transfer.
    QString FRefusal;

    std::atomic<bool> FAborted = false;
    std::atomic<bool> FProgressPending = false;
    std::atomic<Instant> FLastActivity;
    std::atomic<int> FLastReply = 0;
    std::atomic<qint64> FBytes = 0;

    std::mutex FSocketsMutex;
    /// The inode tells whether a descriptor still is the socket that libcurl opened.
    std::map<int, ino_t> FSockets;
};

} // namespace telvo
