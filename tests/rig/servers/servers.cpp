#include "tests/rig/servers/servers.h"

#include "platform/core/folders.h"
#include "tests/support/files.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

#include <array>

namespace telvo::rig {
namespace {

QString NewRecordPath()
{
    return QDir::temp().filePath("server-" + QUuid::createUuid().toString(QUuid::Id128));
}

QString MadeFolder(const QString& path)
{
    QDir().mkpath(test::HomePath(path));
    return test::HomePath(path);
}

} // namespace

TPeerServer::TPeerServer(const QString& script, const QStringList& arguments)
    : FProcess("/usr/bin/python3", QStringList(test::TestFile(script)) + arguments),
      FHost("127.0.0.1:" + FProcess.ReadLine())
{
}

TMailServer::TMailServer(const QString& user, const QString& password)
    : TMailServer(NewRecordPath(), user.isEmpty() ? QStringList() : QStringList{user, password})
{
}

TMailServer::TMailServer(const QString& mailbox, const QStringList& account)
    : TPeerServer("mail_server.py", QStringList(mailbox) + account), FMailbox(mailbox)
{
}

void TMailServer::SetFault(Fault fault, Reach reach)
{
    constexpr std::array Names = {"none",  "refuse-recipient", "refuse-data",  "hang-up",
                                  "stall", "silent",           "stall-at-quit"};
    const QString name = Names.at(static_cast<std::size_t>(fault));
    Process().Ask(reach == Reach::NextConnection ? "once " + name : name);
}

void TMailServer::RefuseRecipient(const QString& address)
{
    Process().Ask(("refuse-address " + address).trimmed());
}

std::vector<ReceivedMail> TMailServer::Mails() const
{
    std::vector<ReceivedMail> mails;
    for (const QString& line : test::ReadLines(FMailbox)) {
        const QVariantMap mail = QJsonDocument::fromJson(line.toUtf8()).toVariant().toMap();
        // The last line may still be on its way.
        if (!mail.isEmpty())
            mails.push_back({mail["from"].toString(), mail["to"].toStringList(), mail["name"].toString(),
                             mail["subject"].toString(), mail["body"].toString(), mail["raw"].toString()});
    }
    return mails;
}

TFtpServer::TFtpServer(const QString& root, const QString& user, const QString& password)
    : TFtpServer(NewRecordPath(), QStringList{MadeFolder(root), user, password})
{
}

TFtpServer::TFtpServer(const QString& log, const QStringList& arguments)
    : TPeerServer("ftp_server.py", QStringList(log) + arguments), FLog(log)
{
}

void TFtpServer::SetFault(Fault fault)
{
    constexpr std::array Names = {"none",  "refuse-passive", "refuse-active", "refuse-store", "die-in-transfer",
                                  "stall", "silent",         "storage-full"};
    Process().Ask(Names.at(static_cast<std::size_t>(fault)));
}

void TFtpServer::ServeListing(const QStringList& lines)
{
    Process().Ask("listing " + QJsonDocument(QJsonArray::fromStringList(lines)).toJson(QJsonDocument::Compact));
}

QStringList TFtpServer::Commands() const
{
    return test::ReadLines(FLog);
}

} // namespace telvo::rig
