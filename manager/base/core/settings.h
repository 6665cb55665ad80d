#pragma once

// The manager's part of "telvo.ini" and "linkdial.ini". For the main thread: other threads are handed copies.
// The log's three keys are kept by `status_log.h`, and loaded and saved here with the rest.

#include "common/delivery/handshake.h"
#include "common/schemas/database_location.h"
#include "manager/base/core/application.h"
#include "manager/base/core/port_settings.h"
#include "platform/core/result.h"

#include <QRect>
#include <QString>

#include <array>
#include <chrono>
#include <functional>

namespace telvo::manager {

struct GeneralOptions {
    int rings = 1; ///< Before a modem answers.
    bool useTimeout = false;
    std::chrono::seconds timeout{3600}; ///< Of the operator's inactivity.
    bool useDialoutServer = false;
    bool emailServer = false; ///< Accept incoming e-mail calls.
    bool partialDLDownload = false;
    int partialDLCount = 30; ///< The records of a partial data log download.
    // The account under which the manager logs on to a unit that has called.
    QString callUser = "@Report";
    QString callPassword = "@FetchLogs";
    /// What a unit dials to deliver e-mail, unless it is given a number of its own.
    QString emailDeliveryNumber = "15555550100";

    bool operator==(const GeneralOptions&) const = default;
};

/// What a unit's web status report uses unless it has its own.
struct WebStatusDefaults {
    QString dir;
    bool ftpEnabled = false;
    int retries = 3;
    QString ftpHost;
    QString login;
    QString password; ///< Kept in `FtpPasswordPath()`.
    QString ftpDir;
    QString logo1; ///< Top left.
    QString logo2; ///< Bottom.
    QString link1;
    QString link2 = MakerWebAddress;
    bool wml = false; ///< Also write a WAP page.

    bool operator==(const WebStatusDefaults&) const = default;
};

struct DatabaseSettings : DatabaseLocation {
    int lastUnit = -1;          ///< Last chosen in the unit database window.
    int decimalPoints = 4;      ///< Of downloaded readings.
    bool netDirChecked = false; ///< Only carried along: tables need no network folder.
};

struct InternetSettings {
    QString email;
    QString smtp;
    QString smtpId;
    QString smtpPassword; ///< Kept in `SmtpPasswordPath()`.
    int rasPort = -1;     ///< The index of the port lent to dial-up networking, or -1.
    // These two are the delivery client's, in "linkdial.ini".
    ConnectType connectType = ConnectType::None;
    QString phoneBookEntry;

    bool operator==(const InternetSettings&) const = default;
};

struct ManagerSettings {
    GeneralOptions options;
    WebStatusDefaults webStatus;
    DatabaseSettings database;
    std::array<TPortSettings, PortCount> ports{
        {{.portIndex = 0}, {.portIndex = 1}, {.portIndex = 2}, {.portIndex = 3}, {.portIndex = 4}}};
    std::array<int, 4> zoneColors{0xFF0000, 0x0000FF, 0x00FFFF, 0x800000}; ///< 0xBBGGRR
    InternetSettings internet;
    int firmwareComm = 0;
    int firmwareControl = 0;
    /// Pass it through `MainWindowPlace` before use. The shell renews this and `portStatusOpen` as they change.
    QRect mainWindow{1, 1, 0, 0};
    bool portStatusOpen = false;
    bool firstRun = false; ///< After an upgrade. Not stored.
};

ManagerSettings& Settings();

/// Replaces `Settings()` and the log's options, and completes an upgrade that is waiting. What is missing or
/// out of range takes its default.
void LoadSettings();

/// Writes all it can, and logs and returns the first failure. The manager's sections are replaced whole, but for
/// [HCCMain]; other sections stay.
Result<> SaveSettings();

/// The first step of start-up: loads the settings, makes the database folder, and tells the dial-out server
/// where the library is. `showStatus` gets a line for the splash window.
void InitializeManagerPaths(const std::function<void(const QString&)>& showStatus);

QString FtpPasswordPath();
QString SmtpPasswordPath();

/// The stored place of a main window of size `designed`, without what would not fit `screen`: the size of the whole
/// desktop, over all its monitors, so that a place on any of them is kept; the window is kept within its own monitor as
/// it is shown.
QRect MainWindowPlace(const QRect& stored, QSize designed, QSize screen);

} // namespace telvo::manager
