#include "platform/net/ftp_client.h"
#include "platform/net/smtp_client.h"
#include "tests/rig/servers/servers.h"
#include "tests/support/files.h"
#include "tests/support/network.h"
#include "tests/support/test_clock.h"
#include "tests/support/wait.h"

namespace telvo {
namespace {

using namespace std::chrono_literals;
using MailFault = rig::TMailServer::Fault;
using FtpFault = rig::TFtpServer::Fault;
using test::HomePath;
using test::WaitFor;
using testing::ElementsAre;

std::optional<NetFailure> KindOf(const NetResult& outcome)
{
    return outcome ? std::nullopt : std::optional(outcome.Failure().kind);
}

MailMessage Alarm()
{
    return {"plant@example.com", "North \"Tank\"", {"ann@example.com"}, "Telvo alarm", "Level high\r.\r..\rend"};
}

QByteArray BinaryContent()
{
    QByteArray bytes;
    for (int index = 0; index < 300'000; ++index)
        bytes += static_cast<char>(index % 251);
    return bytes;
}

TEST(Smtp, LogsInAndDeliversAnyTextIntactWithoutAProxy)
{
    qputenv("all_proxy", "socks5://127.0.0.1:1");
    rig::TMailServer server("plant", "secret");
    TSmtpClient client;
    QStringList log;
    QObject::connect(&client, &TNetClient::Logged, [&](const QString& line) { log += line; });
    EXPECT_EQ(KindOf(client.Await(client.StartLogin({server.Host(), "plant", "wrong"}))), NetFailure::Refused);
    client.Await(client.StartLogin({server.Host(), "plant", "secret"})).OrThrow();
    EXPECT_EQ(client.LastReply(), 250);

    const MailMessage hostile{"plant@example.com", "Süd\r\nBcc: x@y.z",
                              SplitAddressList(R"(a@b.c; "Lee, Bo" <d@e.f>,)"), "20 °C in the\u2028north\npump\thouse",
                              QString(2000, u'é') + '\n'};
    client.Await(client.StartSend(Alarm())).OrThrow();
    client.Await(client.StartSend(hostile)).OrThrow();
    client.Await(client.StartLogout()).OrThrow();
    EXPECT_FALSE(client.IsConnected());

    const std::vector<rig::ReceivedMail> mails = server.Mails();
    ASSERT_EQ(mails.size(), 2U);
    EXPECT_EQ(mails[0].fromName, Alarm().fromName);
    EXPECT_EQ(mails[0].body, "Level high\n.\n..\nend\n");
    EXPECT_TRUE(
        mails[0].raw.contains(QRegularExpression(R"(^Date: \w{3}, \d+ \w{3} \d{4} \d\d:\d\d:\d\d [+-]\d{4}\r)")));
    EXPECT_THAT(mails[1].to, ElementsAre("a@b.c", "d@e.f"));
    // A line break in a header's text is a space, as the name shows elsewhere.
    EXPECT_EQ(mails[1].fromName, "Süd Bcc: x@y.z");
    EXPECT_EQ(mails[1].subject, "20 °C in the north pump house");
    EXPECT_EQ(mails[1].body, hostile.body);
    EXPECT_FALSE(mails[1].raw.contains("Bcc"));
    EXPECT_EQ(log.filter("> EHLO").size(), 2) << "one connection for each login";
    EXPECT_TRUE(log.filter(QByteArray("secret").toBase64()).isEmpty());
}

TEST(Smtp, OnlyAnAcceptedMessageCountsAsSent)
{
    rig::TMailServer server;
    TSmtpClient client;
    const QString nobody = QString("127.0.0.1:%1").arg(test::FreeTcpPort());
    EXPECT_EQ(KindOf(client.Await(client.StartLogin({nobody}))), NetFailure::Connection);
    EXPECT_FALSE(client.StartLogin({"user@host/path"}));

    const std::pair<MailFault, NetFailure> cases[] = {{MailFault::RefuseRecipient, NetFailure::Refused},
                                                      {MailFault::RefuseData, NetFailure::Refused},
                                                      {MailFault::HangUp, NetFailure::Connection}};
    for (const auto& [fault, kind] : cases) {
        server.SetFault(fault);
        client.Await(client.StartLogin({server.Host(), "no password, no login"})).OrThrow();
        EXPECT_EQ(KindOf(client.Await(client.StartSend(Alarm()))), kind) << static_cast<int>(fault);
    }
    for (const QString address : {"a@b.c>\r\nRCPT TO:<d@e.f", "<a@b.c>", ""}) {
        MailMessage message = Alarm();
        message.recipients = {address};
        EXPECT_FALSE(client.StartSend(message));
    }

    server.SetFault(MailFault::Stall);
    QObject::connect(&client, &TNetClient::Progressed, &client, &TNetClient::Abort);
    EXPECT_EQ(KindOf(client.Await(client.StartSend(Alarm()))), NetFailure::Aborted);
    EXPECT_TRUE(server.Mails().empty());
}

TEST(Ftp, StoresListsAndRetrievesInEitherMode)
{
    rig::TFtpServer server("site", "web", "p@ss:word");
    test::WriteFile("logo.gif", BinaryContent());
    test::WriteFile("site/a b/c/old", "old");
    for (const FtpMode mode : {FtpMode::Active, FtpMode::Passive}) {
        const bool active = mode == FtpMode::Active;
        const QString name = active ? "x;type=a 1%.gif" : "y.gif";
        server.SetFault(active ? FtpFault::RefusePassive : FtpFault::RefuseActive);
        TFtpClient client(mode);
        qint64 progress = 0;
        QStringList log;
        QObject::connect(&client, &TNetClient::Progressed, [&](qint64 bytes) { progress = bytes; });
        QObject::connect(&client, &TNetClient::Logged, [&](const QString& line) { log += line; });

        client.Await(client.StartLogin({server.Host(), "web", "p@ss:word"})).OrThrow();
        client.Await(client.StartChangeFolder(active ? "a b/c" : "/a b/c/")).OrThrow();
        client.Await(client.StartStore(HomePath("logo.gif"), name)).OrThrow();
        EXPECT_EQ(progress, BinaryContent().size());
        EXPECT_TRUE(test::ReadFile("site/a b/c/" + name) == BinaryContent());
        client.Await(client.StartList()).OrThrow();
        EXPECT_EQ(client.Listing().filter(name).size(), 1);
        client.Await(client.StartRetrieve(name, HomePath(name))).OrThrow();
        EXPECT_TRUE(test::ReadFile(name) == BinaryContent());
        client.Await(client.StartLogout()).OrThrow();
        EXPECT_EQ(server.Commands().last(), "QUIT");
        EXPECT_TRUE(log.filter("p@ss").isEmpty());
    }
    EXPECT_EQ(server.Commands().filter("USER").size(), 2);
}

TEST(Ftp, ReportsRefusalsAndBrokenTransfersAndKeepsTheLocalFile)
{
    rig::TFtpServer server("site", "web", "secret");
    test::WriteFile("site/big", BinaryContent());
    test::WriteFile("kept", "old");
    TFtpClient client(FtpMode::Active);
    EXPECT_EQ(KindOf(client.Await(client.StartLogin({server.Host(), "web", "wrong"}))), NetFailure::Refused);
    EXPECT_FALSE(client.IsConnected());
    client.Await(client.StartLogin({server.Host(), "web", "secret"})).OrThrow();

    EXPECT_FALSE(client.StartChangeFolder("a\r\nDELE big"));
    EXPECT_EQ(KindOf(client.Await(client.StartChangeFolder("missing"))), NetFailure::Refused);
    client.Await(client.StartChangeFolder({})).OrThrow();
    EXPECT_EQ(KindOf(client.Await(client.StartRetrieve("missing", HomePath("kept")))), NetFailure::Refused);
    EXPECT_EQ(KindOf(client.Await(client.StartStore(HomePath("missing"), "x"))), NetFailure::Local);
    server.SetFault(FtpFault::RefuseStore);
    EXPECT_EQ(client.Await(client.StartStore(HomePath("kept"), "x")).Message(), "550 Not allowed.");

    server.SetFault(FtpFault::DieInTransfer);
    EXPECT_EQ(KindOf(client.Await(client.StartRetrieve("big", HomePath("kept")))), NetFailure::Connection);
    EXPECT_EQ(test::ReadFile("kept"), "old");

    rig::TFtpServer second("site", "web", "secret");
    second.SetFault(FtpFault::DieInTransfer);
    client.Await(client.StartLogin({second.Host(), "web", "secret"})).OrThrow();
    EXPECT_EQ(KindOf(client.Await(client.StartStore(HomePath("kept"), "x"))), NetFailure::Connection);
}

TEST(Ftp, NoSilenceOfTheServerHoldsTheClient)
{
    TestClock clock;
    rig::TFtpServer server("site", "web", "secret");
    test::WriteFile("page", "text");
    auto client = std::make_unique<TFtpClient>(FtpMode::Active);
    const auto outwait = [&](const Result<>& started, const QString& command) {
        EXPECT_TRUE(WaitFor([&] { return server.Commands().contains(command); }));
        clock.Advance(61s);
        return client->Await(started);
    };
    const auto login = [&](FtpFault then) {
        server.SetFault(FtpFault::None);
        client->Await(client->StartLogin({server.Host(), "web", "secret"})).OrThrow();
        server.SetFault(then);
    };

    login(FtpFault::Stall);
    EXPECT_EQ(KindOf(outwait(client->StartStore(HomePath("page"), "page"), "STOR page")), NetFailure::TimedOut);
    login(FtpFault::Silent);
    EXPECT_TRUE(outwait(client->StartLogout(), "QUIT"));

    login(FtpFault::Silent);
    const Result<> started = client->StartList();
    EXPECT_FALSE(client->StartList());
    QTimer::singleShot(50ms, [&] { client.reset(); });
    EXPECT_EQ(KindOf(client->Await(started)), NetFailure::Aborted);
}

} // namespace
} // namespace telvo
