#include "common/delivery/job_files.h"

#include "common/password/password_file.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/core/ini_file.h"
#include "platform/core/text.h"

#include <QRegularExpression>

#include <array>

namespace telvo {
namespace {

constexpr int MostFiles = 10000;
constexpr qsizetype MostBodyLines = 56000;

struct MailLine {
    const char* key;
    QString TSMTPEntry::*value;
    /// Null when the value may be empty.
    const char* errorWhenEmpty = nullptr;
    bool mayBeLeftOut = false;
};

/// In the order of the file, where the position counts and not the key.
constexpr std::array<MailLine, 7> MailLines{{
    {"SMTP:", &TSMTPEntry::host, "SMTP bad SMTP:"},
    {"USERID:", &TSMTPEntry::userId},
    {.key = "PASS:", .value = &TSMTPEntry::password, .mayBeLeftOut = true},
    {"TO:", &TSMTPEntry::recipients, "SMTP bad TO:"},
    {"SUBJECT:", &TSMTPEntry::subject, "SMTP bad Subject:"},
    {"FROMADDRESS:", &TSMTPEntry::fromAddress, "SMTP bad FromAddr:"},
    {"FROMNAME:", &TSMTPEntry::fromName, "SMTP bad FromName:"},
}};

Result<> CheckOneLine(const QString& values)
{
    if (values.contains(QRegularExpression(R"([\r\n\x00])")))
        return Error{"A value of the job holds a line break or a NUL"};
    return {};
}

QString ValueOfLine(const QString& line)
{
    const QString value = line.mid(line.indexOf(':') + 1);
    return value.size() >= 2 ? value.trimmed() : QString();
}

QStringList LinesOf(QString text)
{
    text.replace("\r\n", "\n");
    if (text.endsWith('\n'))
        text.chop(1);
    return text.split('\n');
}

Result<TFTPEntry> ReadFtpServer(const TIniDocument& ini)
{
    TFTPEntry server{.host = ini.ReadString("FTP", "Host"),
                     .remoteDir = ini.ReadString("FTP", "RemoteDir"),
                     .userName = ini.ReadString("FTP", "Username")};
    if (server.host.isEmpty())
        return Error{"FTP host not specified"};
    if (server.userName.isEmpty())
        return Error{"FTP username not specified"};
    const QString passwordFile = ini.ReadString("FTP", "Password");
    if (!FileExists(passwordFile))
        return Error{"Password file not found"};
    const Result<QString> password = ReadPasswordFile(passwordFile);
    if (!password)
        return password.Failure();
    if (password->isEmpty())
        return Error{"FTP password not specified"};
    server.password = *password;
    return server;
}

} // namespace

void WriteFtpJob(TIniDocument& ini, const FtpJob& job, const QString& passwordFile)
{
    ini.WriteString("FTP", "Host", job.server.host);
    ini.WriteString("FTP", "RemoteDir", job.server.remoteDir);
    ini.WriteString("FTP", "Username", job.server.userName);
    ini.WriteString("FTP", "Password", passwordFile);
    ini.EraseSection("FILES");
    ini.WriteInt("FILES", "Count", static_cast<int>(job.files.size()));
    for (qsizetype index = 0; index < job.files.size(); ++index)
        ini.WriteString("FILES", QString::number(index + 1), job.files[index]);
}

Result<FtpJob> ReadFtpJob(const QString& path)
{
    const Result<TIniDocument> ini = LoadIni(path);
    if (!ini)
        return ini.Failure();
    const Result<TFTPEntry> server = ReadFtpServer(*ini);
    if (!server)
        return server.Failure();
    const int count = ini->ReadInt("FILES", "Count", 0, 1, MostFiles);
    if (count == 0)
        return Error{"FTP bad file count specified"};

    FtpJob job{.server = *server};
    for (int number = 1; number <= count; ++number)
        job.files += ini->ReadString("FILES", QString::number(number));
    const QString values = server->host + server->remoteDir + server->userName + server->password + job.files.join("");
    if (const Result<> fit = CheckOneLine(values); !fit)
        return fit.Failure();
    return job;
}

Result<> WriteSmtpJob(const QString& path, const TSMTPEntry& job)
{
    const QRegularExpression control(R"([\x00-\x1F])");
    QString text;
    for (const MailLine& line : MailLines) {
        QString value = job.*line.value;
        // These become headers of the mail, which show them on one line as the direct road does.
        if (line.value == &TSMTPEntry::subject || line.value == &TSMTPEntry::fromName)
            value = AsOneLine(value);
        if (!value.isEmpty() || !line.mayBeLeftOut)
            text += QString(line.key) + ' ' + value.left(value.indexOf(control)) + "\r\n";
    }
    text += "BODY:\r\n" + job.body + (job.body.endsWith('\n') ? "" : "\r\n");
    return SaveFile(path, ToWindows1252(text), FileMode::Secret);
}

Result<TSMTPEntry> ReadSmtpJob(const QString& path)
{
    const Result<QByteArray> bytes = ReadFile(path);
    if (!bytes)
        return bytes.Failure();
    const QStringList lines = LinesOf(FromWindows1252(*bytes));

    TSMTPEntry job;
    qsizetype next = 0;
    for (const MailLine& line : MailLines) {
        if (line.mayBeLeftOut && !lines.value(next).startsWith(line.key))
            continue;
        const QString value = ValueOfLine(lines.value(next++));
        if (value.isEmpty() && line.errorWhenEmpty)
            return Error{line.errorWhenEmpty};
        if (const Result<> fit = CheckOneLine(value); !fit)
            return fit.Failure();
        job.*line.value = value;
    }
    const qsizetype afterBodyMark = next + 1;
    for (const QString& line : lines.mid(afterBodyMark, MostBodyLines))
        job.body += line + '\r';
    return job;
}

} // namespace telvo
