#pragma once

#include "common/delivery/handshake.h"
#include "common/delivery/job_files.h"
#include "platform/dialup/dialup.h"

#include <QStringList>

namespace telvo::linkdial {

enum class TransferKind { Ftp, Smtp };

struct TRASEntry {
    QString entry;
    DialupAccount account;
};

struct ClientSettings {
    ConnectType connectType = ConnectType::AlwaysOn;
    bool checkDateTime = true;
    TRASEntry ras;
};

/// Everything that one delivery needs.
struct Job {
    QString path;
    TransferKind kind = TransferKind::Ftp;
    ClientSettings settings;
    TFTPEntry ftp;
    /// The files of an FTP job that exist, in its order.
    QStringList sendFiles;
    TSMTPEntry smtp;
};

/// Reads the job that the program's arguments name, and the settings. Notes missing files in `report`.
Result<Job> CheckJobFile(const QStringList& arguments, UploadReport& report);

} // namespace telvo::linkdial
