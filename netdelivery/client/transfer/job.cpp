#include "netdelivery/client/transfer/job.h"

#include "platform/core/file_names.h"
#include "platform/core/ini_file.h"
#include "platform/dialup/phone_book.h"

namespace telvo::linkdial {
namespace {

bool PhoneBookHasEntry(const QString& name)
{
    return PhoneBookEntries().ValueOr({}).contains(name);
}

Result<ClientSettings> ReadClientSettings()
{
    const Result<TIniDocument> ini = LoadIni(HandshakePath());
    if (!ini)
        return Error{QString("Can't read <%1>").arg(HandshakePath())};
    const int type = ini->ReadInt("Main", "ConnectType", static_cast<int>(ConnectType::AlwaysOn));
    const ClientSettings settings{.connectType = static_cast<ConnectType>(type),
                                  .checkDateTime = ini->ReadBool("FTP", "CheckDateTime", true),
                                  .ras = {.entry = ini->ReadString("RAS", "Entry"),
                                          .account = {.number = ini->ReadString("RAS", "Number"),
                                                      .userName = ini->ReadString("RAS", "Username"),
                                                      .password = ini->ReadString("RAS", "Password")}}};
    const DialupAccount& account = settings.ras.account;
    switch (settings.connectType) {
    case ConnectType::PhoneBook:
        if (!PhoneBookHasEntry(settings.ras.entry))
            return Error{"Bad PhoneBook entry"};
        return settings;
    case ConnectType::Number:
        if (account.number.isEmpty() || account.userName.isEmpty() || account.password.isEmpty())
            return Error{"Bad Phonenumber/Username/Password entry"};
        return settings;
    case ConnectType::AlwaysOn:
        return settings;
    default:
        return Error{"No internet connection is set up"};
    }
}

Result<Job> ReadJobFile(Job job, UploadReport& report)
{
    if (!LoadIni(job.path))
        return Error{QString("Can't read input file <%1>").arg(job.path)};
    if (job.kind == TransferKind::Smtp) {
        const Result<TSMTPEntry> mail = ReadSmtpJob(job.path);
        if (!mail)
            return mail.Failure();
        job.smtp = *mail;
        return job;
    }

    const Result<FtpJob> upload = ReadFtpJob(job.path);
    if (!upload)
        return upload.Failure();
    job.ftp = upload->server;
    for (const QString& file : upload->files) {
        if (FileExists(file))
            job.sendFiles += file;
        else
            report.filesNotFound += file + ' ';
    }
    if (job.sendFiles.isEmpty())
        return Error{"No local files found"};
    return job;
}

} // namespace

Result<Job> CheckJobFile(const QStringList& arguments, UploadReport& report)
{
    if (arguments.size() != 1)
        return Error{"No input param file"};
    const QString& path = arguments.front();
    if (!FileExists(path))
        return Error{QString("Input file <%1> does not exist").arg(path)};
    const QString extension = ExtensionOf(path).toUpper();
    if (extension != ".INI" && extension != ".TXT")
        return Error{QString("Input file <%1> extension bad").arg(path)};
    const Result<ClientSettings> settings = ReadClientSettings();
    if (!settings)
        return settings.Failure();
    const TransferKind kind = extension == ".INI" ? TransferKind::Ftp : TransferKind::Smtp;
    return ReadJobFile({.path = path, .kind = kind, .settings = *settings}, report);
}

} // namespace telvo::linkdial
