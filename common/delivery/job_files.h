#pragma once

#include "platform/core/ini_document.h"
#include "platform/core/result.h"

#include <QString>
#include <QStringList>

/// The two kinds of job that the manager writes and the delivery client reads. The readers refuse a value that
/// holds CR, LF or NUL, since it would end a command or a header.
namespace telvo {

struct TFTPEntry {
    QString host;
    QString remoteDir;
    QString userName;
    QString password;
};

struct FtpJob {
    TFTPEntry server;
    /// Local paths, whether they exist or not.
    QStringList files;
};

/// Replaces the job's keys in a unit's "webstat.ini". The password stays in `passwordFile`, which the job names.
void WriteFtpJob(TIniDocument& ini, const FtpJob& job, const QString& passwordFile);
Result<FtpJob> ReadFtpJob(const QString& path);

struct TSMTPEntry {
    QString host;
    QString userId;
    /// Empty for no authentication.
    QString password;
    /// An address list.
    QString recipients;
    QString subject;
    QString fromAddress;
    QString fromName;
    /// As read, each line ends in CR.
    QString body;
};

/// Only its owner can read the file. Each value but the body ends at its first control character.
Result<> WriteSmtpJob(const QString& path, const TSMTPEntry& job);
Result<TSMTPEntry> ReadSmtpJob(const QString& path);

} // namespace telvo
