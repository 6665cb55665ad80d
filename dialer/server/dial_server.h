#pragma once

#include "dialer/engine/alarms.h"
#include "dialer/server/client_list.h"
#include "platform/automation/automation_server.h"

#include <QString>

#include <memory>

namespace telvo::dialer {

inline constexpr auto LogFileName = "Ringhost.Log";

/// Where the files of faxes are made.
QString FaxFolder();

/// All of Ringhost but its windows.
class TDialServer {
public:
    TDialServer(TSerialLine& line, IOperator& theOperator);

    /// Reads the settings, checks the port and starts the engine. Throws when the program cannot go on.
    void Start();
    /// After `TAlarms::BeginShutdown`, once no tick is running: drops the clients, hangs up and saves the settings.
    void Close();

    /// Stops the engine, gives the port these settings, saves them and starts it again. False when a call is in
    /// progress, which changes nothing, or when the COM port does not open, which leaves the engine stopped. Pumps.
    bool ApplyPortParams(TPortParams params);

    /// Opens the log file anew, or closes it.
    void SetLogFile(bool on, const QString& path);
    // These give "***" when the file cannot be read.
    static QString ProgramVersion();
    QString LibraryVersion(const QString& library) const;

    DialerSettings& Settings() { return FSettings; }
    TDialerLog& Log() { return FLog; }
    TAlarms& Engine() { return FEngine; }
    TClientList& Clients() { return FClients; }

private:
    void SaveSettings();
    void LogLibraryVersions();

    IOperator& FOperator;
    DialerSettings FSettings;
    TDialerLog FLog;
    TAlarms FEngine;
    TClientList FClients{FLog};
    std::unique_ptr<TAutomationServer> FAutomation;
};

} // namespace telvo::dialer
