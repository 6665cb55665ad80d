// Qt loads this into any program whose environment names it, which gives tests a hand in programs that know nothing
// of them.

#include "tests/rig/window_agent/agent.h"
#include "tests/rig/window_agent/input.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QGenericPlugin>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace telvo::agent {
namespace {

constexpr std::chrono::milliseconds CheckInterval{5};
/// How long a handler may serve events before the test is let go on, to press Abort for instance.
constexpr std::chrono::seconds LongWork{2};

class TAgentServer : public QLocalServer {
public:
    TAgentServer()
    {
        connect(this, &QLocalServer::newConnection, this, [this] {
            QLocalSocket* socket = nextPendingConnection();
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { TakeRequests(socket); });
        });
        const QString program = QFileInfo(QFile::symLinkTarget("/proc/self/exe")).fileName();
        const qint64 pid = QCoreApplication::applicationPid();
        listen(QString("%1/%2.%3").arg(qEnvironmentVariable(FolderVariable), program).arg(pid));
    }

private:
    void TakeRequests(QLocalSocket* socket)
    {
        for (;;) {
            const std::optional<QVariantMap> request = agent::ReadFrame(*socket);
            if (!request)
                return;
            // Not from here: a socket stays silent while its own signal waits in a dialog.
            QTimer::singleShot(0, this, [this, socket, request = *request] { Serve(socket, request); });
        }
    }

    /// Replies when the request is done, or sooner when it has opened a dialog or begun long work.
    void Serve(QLocalSocket* socket, const QVariantMap& request)
    {
        bool replied = false;
        const auto reply = [&](QVariantMap message) {
            if (std::exchange(replied, true))
                return;
            message["number"] = request["number"];
            agent::WriteFrame(*socket, message);
            socket->flush();
        };

        const QPointer<QWidget> modalBefore = QApplication::activeModalWidget();
        const int loopsBefore = thread()->loopLevel();
        const QDeadlineTimer longWork(LongWork);
        QTimer watch;
        watch.callOnTimeout([&] {
            const QWidget* modal = QApplication::activeModalWidget();
            const bool inLoop = thread()->loopLevel() > loopsBefore;
            if ((inLoop && (QApplication::activePopupWidget() || (modal && modal != modalBefore))) ||
                (longWork.hasExpired() && !IsTyping(request, inLoop)) || (IsKeys(request) && LastKeySent()))
                reply({});
        });
        watch.start(CheckInterval);
        reply(FAgent.Serve(request));
        // Input serves events, which uses up the wake-up of a loop that it has just told to end.
        thread()->eventDispatcher()->wakeUp();
    }

    /// Typing serves events between its keys, and must not be overtaken merely because the text is long.
    static bool IsTyping(const QVariantMap& request, bool inLoop)
    {
        return !inLoop && (request["operation"] == "type" || request["operation"] == "replace");
    }

    /// Once the last key has gone, the test goes on while what it does runs, such as the logon that a box's Return
    /// starts: events are served only there by then.
    static bool IsKeys(const QVariantMap& request)
    {
        return request["operation"] == "type" || request["operation"] == "replace" || request["operation"] == "press";
    }

    TAgent FAgent;
};

} // namespace

class TDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "plugin.json")

public:
    QObject* create(const QString&, const QString&) override { return new TAgentServer; }
};

} // namespace telvo::agent

#include "plugin.moc"
