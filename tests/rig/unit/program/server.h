#pragma once

#include "platform/core/file_descriptor.h"

#include <QByteArray>

#include <vector>

namespace telvo::rig {

class TStation;

/// Serves a station's wire, and commands from standard input and from the control socket.
class TStationServer {
public:
    explicit TStationServer(TStation& station);

    void Listen(const QByteArray& socketName);
    [[noreturn]] void Run();

private:
    struct Client {
        TFileDescriptor input;
        bool isConsole = false;
        QByteArray pending;
    };

    void ServeOnce();
    void ServeClient(Client& client);

    TStation& FStation;
    TFileDescriptor FListener;
    std::vector<Client> FClients;
};

} // namespace telvo::rig
