#include "common/password/password_file.h"
#include "netdelivery/client/window/status_strip.h"
#include "platform/core/ini_file.h"
#include "platform/dialup/phone_book.h"
#include "tests/gui/driver.h"
#include "tests/rig/dialup/dialup_rig.h"
#include "tests/rig/servers/servers.h"
#include "tests/support/fake_time.h"
#include "tests/support/files.h"
#include "tests/support/network.h"
#include "tests/support/test_clock.h"

#include <gtest/gtest.h>

namespace telvo::linkdial {
namespace {

using namespace std::chrono_literals;
using rig::TDialupRig;
using rig::TFtpServer;
using rig::TMailServer;
using test::HomePath;
using test::SetSettings;
using test::WriteFile;

/// Runs the real program as the manager does, and gives its status text.
QString Deliver(const QStringList& arguments, const test::ProcessOptions& options = {})
{
    ResetHandshake(TClientState::csStarted).OrThrow();
    test::RunProgram("Linkdial", arguments, options);
    const DeliveryOutcome outcome = ReadDeliveryOutcome();
    EXPECT_EQ(outcome.state, TClientState::csFinished);
    EXPECT_EQ(outcome.result, outcome.statusMsg == "Ok" ? DeliveryResult::Delivered : DeliveryResult::Failed);
    return outcome.statusMsg;
}

QString Reported(const QString& key)
{
    return ReadIni(HandshakePath()).ReadRaw("FTP", key).value();
}

QString UploadJobTo(const QString& host, const QString& password = "secret", const QString& folder = "web")
{
    WritePasswordFile(HomePath("pw"), password).OrThrow();
    FtpJob job{.server = {host, folder, "pump"}};
    for (const char* name : {"status.htm", "gone.gif", "a.gif", "b.gif"})
        job.files += HomePath(QString("unit/") + name);
    UpdateIni(HomePath("webstat.ini"), [&](TIniDocument& ini) { WriteFtpJob(ini, job, HomePath("pw")); }).OrThrow();
    return HomePath("webstat.ini");
}

QString UploadJob(const TFtpServer& server, const QString& password = "secret", const QString& folder = "web")
{
    return UploadJobTo(server.Host(), password, folder);
}

QString MailJob(const TMailServer& server, const QString& password = "secret")
{
    const TSMTPEntry mail{server.Host(), "pump",       password,     "ann@a.test, Bo <bo@b.test>",
                          "Tank high",   "rtu@c.test", "Mill Creek", "Level 98°\r\n.\r\nend"};
    WriteSmtpJob(HomePath("Email_1.txt"), mail).OrThrow();
    return HomePath("Email_1.txt");
}

struct FtpDelivery : testing::Test {
    FtpDelivery()
    {
        WriteFile("site/web/other", "");
        WriteFile("unit/status.htm", "<p>\r\n\n");
        WriteFile("unit/a.gif", QByteArray("GIF\0\r\n\xff", 7).repeated(40000));
        WriteFile("unit/b.gif", "b");
    }

    TFtpServer server{"site", "pump", "secret"};
};

TEST_F(FtpDelivery, SendsEverythingInActiveModeThenOnlyThePage)
{
    server.SetFault(TFtpServer::Fault::RefusePassive);
    EXPECT_EQ(Deliver({UploadJob(server)}), "Ok");
    EXPECT_EQ(Reported("FilesSent"), "status.htm a.gif b.gif ");
    EXPECT_EQ(Reported("FilesNotFound"), HomePath("unit/gone.gif") + ' ');
    for (const QString name : {"status.htm", "a.gif", "b.gif"})
        EXPECT_TRUE(test::ReadFile("site/web/" + name) == test::ReadFile("unit/" + name));

    EXPECT_EQ(Deliver({UploadJob(server)}), "Ok");
    EXPECT_EQ(Reported("FilesSent"), "status.htm ");
    EXPECT_EQ(Reported("FilesCurrent"), "a.gif b.gif ");

    SetSettings("linkdial.ini", "FTP", {{"CheckDateTime", "0"}});
    EXPECT_EQ(Deliver({UploadJob(server)}), "Ok");
    EXPECT_EQ(Reported("FilesSent"), "status.htm a.gif b.gif ");
}

TEST_F(FtpDelivery, ComparesItsFilesWithTheServersListingToTheMinute)
{
    // Files of this year show the time of day in place of the year, which the client takes for the job's year.
    const DateTime today(2026, 6, 1, 9, 0, 0);
    const auto stamp = [](const char* path, int minute) {
        QFile file(HomePath(path));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(QDateTime(QDate(2026, 3, 5), QTime(14, minute)),
                                                                        QFileDevice::FileModificationTime));
    };
    stamp("unit/a.gif", 8);
    stamp("unit/b.gif", 7);
    server.ServeListing({"-rw-r--r--   1 ftp      ftp        280000 Mar  5 14:07 a.gif",
                         "-rw-r--r--   1 ftp      ftp             1 Mar  5 14:07 b.gif",
                         "-rw-r--r--   1 ftp      ftp             6 Dec 31 23:59 status.htm"});
    EXPECT_EQ(Deliver({UploadJob(server)}, {test::FakeTimeEnvironment(today)}), "Ok");
    EXPECT_EQ(Reported("FilesSent"), "status.htm a.gif ");
    EXPECT_EQ(Reported("FilesCurrent"), "b.gif ");
    EXPECT_EQ(Reported("HostDateTime"), "Mar  5 2026 14:07 a.gif Mar  5 2026 14:07 b.gif ");
    EXPECT_EQ(Reported("LocalDateTime"), "Mar 05 2026 14:08 Mar 05 2026 14:07 ");
}

TEST_F(FtpDelivery, ReportsEachFailure)
{
    EXPECT_EQ(Deliver({}), "No input param file");
    EXPECT_EQ(Deliver({UploadJob(server, "wrong")}), "FTP login failed");
    EXPECT_EQ(Deliver({UploadJob(server, "secret", "nowhere")}), "FTP ChangeDir failed");
    server.SetFault(TFtpServer::Fault::RefuseStore);
    EXPECT_EQ(Deliver({UploadJob(server)}), "FTP Store failed");
    EXPECT_EQ(server.Commands().filter("STOR").size(), 3);
    server.SetFault(TFtpServer::Fault::DieInTransfer);
    EXPECT_EQ(Deliver({UploadJob(server)}), "FTP Store failed");
    EXPECT_EQ(Reported("FilesSent"), "");
}

TEST_F(FtpDelivery, AStoreThatAFullDiskRefusedAfterTheDataIsNotSent)
{
    server.SetFault(TFtpServer::Fault::StorageFull);
    EXPECT_EQ(Deliver({UploadJob(server)}), "FTP Store failed");
    EXPECT_EQ(Reported("FilesSent"), "");
    EXPECT_EQ(server.Commands().filter("STOR").size(), 3);
    EXPECT_FALSE(test::Exists("site/web/status.htm"));
}

using AcceptanceFtpDelivery = FtpDelivery;

TEST_F(AcceptanceFtpDelivery, AHostThatIsNotReachedIsNoRefusedLogin)
{
    EXPECT_EQ(Deliver({UploadJobTo("127.0.0.1:" + QString::number(test::FreeTcpPort()))}), "FTP connect failed");
    EXPECT_EQ(Deliver({UploadJob(server, "wrong")}), "FTP login failed");
}

TEST_F(FtpDelivery, WatchdogEndsAStoreThatIsNeverAnswered)
{
    TestClock clock;
    test::TGui gui;
    server.SetFault(TFtpServer::Fault::Stall);
    TDelivery delivery({UploadJob(server)});
    TfrmClient window(delivery);
    window.show();
    ASSERT_TRUE(test::WaitFor([&] { return !server.Commands().filter("STOR").isEmpty(); }));
    clock.Advance(899s);
    gui["Telvo Internet Client"]["pnlWatchDog"].WaitForText("899");
    gui["frmClient"].Screenshot("linkdial");
    clock.Advance(1s);
    gui["frmClient"].WaitUntilGone();
    ASSERT_TRUE(delivery.Finish());
    EXPECT_EQ(ReadDeliveryOutcome().statusMsg, "WatchDogTimeout <csFTPConnected  xsWaitForFTPSent>");
}

TEST(MailDelivery, KeepsTheJobUntilTheServerHasTakenTheMail)
{
    TMailServer server("pump", "secret");
    EXPECT_EQ(Deliver({MailJob(server, "wrong")}), "SMTP connect failed");
    for (const auto fault : {TMailServer::Fault::RefuseData, TMailServer::Fault::HangUp}) {
        server.SetFault(fault);
        EXPECT_EQ(Deliver({MailJob(server)}), "SMTP send failed");
        EXPECT_TRUE(test::Exists("Email_1.txt"));
    }

    // One recipient that the server does not know fails the mail for all: none of them got it, and the job stays.
    server.SetFault(TMailServer::Fault::None);
    server.RefuseRecipient("bo@b.test");
    EXPECT_EQ(Deliver({MailJob(server)}), "SMTP send failed");
    EXPECT_TRUE(test::Exists("Email_1.txt"));
    EXPECT_TRUE(server.Mails().empty());

    server.RefuseRecipient({});
    EXPECT_EQ(Deliver({MailJob(server)}), "Ok");
    EXPECT_FALSE(test::Exists("Email_1.txt"));
    ASSERT_EQ(server.Mails().size(), 1U);
    const rig::ReceivedMail mail = server.Mails().front();
    EXPECT_EQ(mail.to, QStringList({"ann@a.test", "bo@b.test"}));
    EXPECT_EQ(mail.fromName, "Mill Creek");
    EXPECT_EQ(mail.subject, "Tank high");
    EXPECT_EQ(mail.body, "Level 98°\n.\nend\n");
}

TEST(MailDelivery, AMailThatTheServerTookIsDeliveredThoughItNeverSaysGoodbye)
{
    TestClock clock;
    test::TGui gui;
    TMailServer server("pump", "secret");
    server.SetFault(TMailServer::Fault::StallAtQuit);
    TDelivery delivery({MailJob(server)});
    TfrmClient window(delivery);
    window.show();
    gui["frmClient"]["pnlProgress"].WaitForText("SMTP message accepted");
    clock.Advance(60s);
    gui["frmClient"].WaitUntilGone();
    ASSERT_TRUE(delivery.Finish());
    EXPECT_EQ(ReadDeliveryOutcome().statusMsg, "Ok");
    EXPECT_EQ(server.Mails().size(), 1U);
    EXPECT_FALSE(test::Exists("Email_1.txt"));
}

struct DialupDelivery : testing::Test {
    DialupDelivery()
    {
        SetSettings("linkdial.ini", "Main", {{"ConnectType", "0"}});
        SetSettings("linkdial.ini", "RAS", {{"Entry", TDialupRig::Entry}});
    }

    rig::TSimulatedModem modem;
    TDialupRig dialup{modem};
    TMailServer server{"pump", "secret"};
};

TEST_F(DialupDelivery, HangsUpOnlyWhatItDialled)
{
    modem.ScriptDials({"BUSY"});
    EXPECT_TRUE(Deliver({MailJob(server)}).startsWith("RAS "));
    EXPECT_EQ(Deliver({MailJob(server)}), "Ok");
    EXPECT_TRUE(ActiveDialupEntries().isEmpty());

    TDialup other;
    ASSERT_TRUE(other.Dial(TDialupRig::Entry));
    EXPECT_EQ(Deliver({MailJob(server)}), "Ok");
    EXPECT_EQ(modem.Dialled().size(), 3);
    EXPECT_TRUE(modem.IsConnected());
}

TEST_F(DialupDelivery, DialsANumberAndNoticesALostLine)
{
    SetSettings("linkdial.ini", "Main", {{"ConnectType", "1"}});
    SetSettings(
        "linkdial.ini", "RAS",
        {{"Number", TDialupRig::Number}, {"Username", TDialupRig::UserName}, {"Password", TDialupRig::Password}});
    server.SetFault(TMailServer::Fault::Silent);
    test::TGui gui;
    TDelivery delivery({MailJob(server)});
    TfrmClient window(delivery);
    window.show();
    gui["frmClient"]["pnlPhase"].WaitForText("SMTP");
    modem.DropCarrier();
    gui["frmClient"].WaitUntilGone();
    ASSERT_TRUE(delivery.Finish());
    EXPECT_EQ(ReadDeliveryOutcome().statusMsg, "RAS disconnected");
}

TEST_F(DialupDelivery, SilentServerEndsByTheWatchdogAndFreesTheLine)
{
    TestClock clock;
    test::TGui gui;
    server.SetFault(TMailServer::Fault::Silent);
    TDelivery delivery({MailJob(server)});
    TfrmClient window(delivery);
    window.show();
    gui["frmClient"]["pnlPhase"].WaitForText("SMTP");
    clock.Advance(60s);
    gui["frmClient"].WaitUntilGone();
    ASSERT_TRUE(delivery.Finish());
    EXPECT_EQ(ReadDeliveryOutcome().statusMsg, "WatchDogTimeout <csNetConnected  xsWaitForSMTPConnect>");
    EXPECT_TRUE(ActiveDialupEntries().isEmpty());
    EXPECT_TRUE(test::Exists("Email_1.txt"));
}

} // namespace
} // namespace telvo::linkdial
