#pragma once

#include "platform/core/file_descriptor.h"
#include "tests/support/process.h"

#include <QByteArray>
#include <QStringList>

#include <mutex>

namespace telvo::rig {

/// A running `simulated_unit`, and a connection to its control socket.
class TControlChannel {
public:
    explicit TControlChannel(const QStringList& arguments);

    QString Path() const { return FPath; }
    QString SocketName() const { return FSocketName; }
    test::TProcess& Process() { return FProcess; }

    /// What follows the answer's "ok". Throws on an error. Any thread may ask, and no events are served meanwhile.
    QByteArray Ask(const QString& command);

private:
    QString FSocketName;
    test::TProcess FProcess;
    QString FPath;
    TFileDescriptor FSocket;
    std::mutex FMutex;
};

} // namespace telvo::rig
