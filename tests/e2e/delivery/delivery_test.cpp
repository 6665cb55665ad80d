// The real manager and the real delivery client, against independent servers.

#include "platform/core/clock.h"
#include "platform/core/file_names.h"
#include "tests/manager/fixtures/program/manager_program.h"
#include "tests/rig/dialup/dialup_rig.h"
#include "tests/rig/servers/servers.h"
#include "tests/support/fake_time.h"
#include "tests/support/files.h"

#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <optional>

namespace telvo::test {
namespace {

using rig::TFtpServer;
using rig::TMailServer;

/// The queue looks at its jobs only every 10 seconds.
ProcessOptions Hurried()
{
    return {FakeTimeEnvironment(Clock::WallTime(), 3)};
}

TEST(WebStatusDelivery, RetriesUntilPagesAndLogosHaveArrivedAndThenSendsOnlyPages)
{
    WriteFile("site/web/other", "");
    TFtpServer server("site", "pump", "secret");
    SetSettings("linkdial.ini", "Main", {{"ConnectType", "2"}});
    SetSetting("WebStatus", "WML", "1");
    rig::TSimulatedUnit unit;
    const QString name = "A&B <West>";
    unit.SetText(rig::at::UnitName, rig::at::NameSize, name);
    EnablePort();
    EnterUnit({.description = name, .portNum = 0, .slaveId = 1});
    TManagerProgram manager(Hurried());
    manager.Connect(name);
    manager["frmTelvoMain"].Menu({"Status", "miWebStatus"});
    const TControl screen = manager["frmTelvoWebStatus"];
    for (const char* choice : {"chkEnabled", "rbDeliveryCustom", "chkDelivery"})
        screen[choice].Click();
    screen["txtHost"].SetText(server.Host());
    screen["txtUsername"].SetText("pump");
    screen["txtPassword"].SetText("wrong");
    screen["txtRemoteDir"].SetText("web");
    screen["btnCreateNow"].Click();
    manager.WaitForLog("linkdial.exe: 'FTP login failed'");

    server.SetFault(TFtpServer::Fault::RefusePassive);
    screen["txtPassword"].SetText("secret");
    screen["btnOK"].Click();
    manager.WaitForLog("'A&B <West>' delivered successfully.");
    const QStringList files = ListFolder("WebStatus");
    ASSERT_EQ(files.size(), 4);
    for (const QString& file : files)
        EXPECT_TRUE(ReadFile("site/web/" + file) == ReadFile("WebStatus/" + file)) << file.toStdString();
    EXPECT_FALSE(QImage(HomePath("site/web/torvel.jpg")).isNull());
    const QByteArray html = ReadFile("site/web/" + files.filter(".html").value(0));
    EXPECT_TRUE(html.contains("\r\nA&amp;B &lt;West&gt;\r\n"));
    EXPECT_FALSE(html.contains("<West>") || html.contains("A&B")) << html.toStdString();
    QXmlStreamReader wml(ReadFile("site/web/" + files.filter(".wml").value(0)));
    while (!wml.atEnd())
        wml.readNext();
    EXPECT_FALSE(wml.hasError());
    SaveScreenshot(QImage(HomePath("site/web/halvern.jpg")), "logo");

    manager["frmTelvoMain"].Menu({"Status", "miWebStatus"});
    screen["btnCreateNow"].Click();
    manager.WaitForLog("delivered successfully.", 2);
    EXPECT_EQ(server.Commands().filter("STOR").filter(".html").size(), 2);
    EXPECT_EQ(server.Commands().filter("STOR").filter(".jpg").size(), 2);

    // The server dies in the first store, so that its retry fails as well.
    server.SetFault(TFtpServer::Fault::DieInTransfer);
    screen["btnCreateNow"].Click();
    manager.WaitForLog("linkdial.exe failed to deliver", 3);
    EXPECT_EQ(manager.Exit(), 0);
}

class EmailCalls : public testing::Test {
protected:
    EmailCalls()
    {
        EnablePort({.type = manager::PortType::PhoneModem, .autoAnswer = true});
        SetSettings("linkdial.ini", "Main", {{"ConnectType", "2"}});
        SetSetting("Options", "Debug", "8");
        SetSetting("Options", "EmailServer", "1");
        SetSetting("Internet", "SMTP", server.Host());
        SetSetting("Internet", "SMTPID", "pump");
        SetSetting("Internet", "SMTPPassword", "secret");
        SetSetting("Internet", "EMail", "telvo@c.test");
    }

    /// Returns when the line is ready for the next one.
    void Call(const rig::MailCall& call)
    {
        const auto calls = static_cast<int>(TManagerProgram::Log().count("Email Call Complete"));
        unit.PrepareMailCall(call);
        modem.RingIn(unit.Path());
        TManagerProgram::WaitForLog("Email Call Complete", calls + 1);
        EXPECT_FALSE(modem.IsOffHook());
    }

    static QStringList Jobs() { return FindFiles(HomePath("Email_*.txt")); }

    const rig::MailCall::Mail mail{"TO: ann@a.test bo@b.test\r", "Tank high\r.\rend"};
    TMailServer server{"pump", "secret"};
    rig::TSimulatedUnit unit{{.com = 0}};
    rig::TSimulatedModem modem{1};
};

TEST_F(EmailCalls, TwoMailsArriveThoughABlockIsResentAndARefusedOneKeepsItsJob)
{
    SetSetting("EmailCalls", "CorvaneLogin", "gate");
    SetSetting("EmailCalls", "CorvanePassword", "sluice");
    TManagerProgram manager(Hurried());
    Call({.mails = {mail, {"TO: lost@a.test\r", ""}, {"TO: cy@a.test\r", "Pump off\r"}},
          .login = "gate",
          .password = "sluice",
          .badChecksums = 1});
    manager.WaitForLog("delivered successfully.", 2);
    const std::vector<rig::ReceivedMail> mails = server.Mails();
    ASSERT_EQ(mails.size(), 2U);
    EXPECT_EQ(mails[0].to, QStringList({"ann@a.test", "bo@b.test"}));
    EXPECT_EQ(mails[0].fromName, "Corvane");
    EXPECT_EQ(mails[0].body, "Tank high\n.\nend\n");
    EXPECT_EQ(mails[1].to, QStringList{"cy@a.test"});
    EXPECT_TRUE(Jobs().isEmpty());

    server.SetFault(TMailServer::Fault::RefuseData);
    Call({{mail}});
    manager.WaitForLog("linkdial.exe: 'SMTP send failed'");
    ASSERT_EQ(Jobs().size(), 1);
    EXPECT_FALSE(QFile::permissions(Jobs()[0]).testAnyFlags(QFile::ReadGroup | QFile::ReadOther));
    EXPECT_FALSE(manager.Log().contains("sluice"));
}

TEST_F(EmailCalls, BrokenCallsWriteNoJobAndLeaveTheLineReady)
{
    SetSettings("linkdial.ini", "Main", {{"ConnectType", "3"}});
    TManagerProgram manager(Hurried());
    const std::pair<rig::MailCall, QString> cases[] = {
        {{.mails = {mail}, .wrongAnswer = true}, "FAILED encryption check!"},
        {{.mails = {mail}, .badChecksums = 4}, "There was an error receiving the email."},
        {{.mails = {mail}, .withoutEot = true}, "Packet: Tank high"}};
    for (const auto& [call, line] : cases) {
        Call(call);
        EXPECT_EQ(manager.Log().count(line), 1) << line.toStdString();
        EXPECT_TRUE(Jobs().isEmpty());
    }
    Call({.mails = {mail}, .badChecksums = 3});
    EXPECT_EQ(Jobs().size(), 1);
    EXPECT_TRUE(manager.Log().contains("was refused by the delivery queue"));

    // A job file that cannot be written is reported, and the line is hung up all the same.
    std::optional<TUnwritableFolder> unwritable(std::in_place, HomePath("."));
    unit.PrepareMailCall({{mail}});
    modem.RingIn(unit.Path());
    manager["Telvo 7000 has just raised an unhandled exception"]["OK"].Click();
    manager["Click Yes to continue running Telvo or No to quit."]["Yes"].Click();
    EXPECT_TRUE(WaitFor([&] { return !modem.IsOffHook(); }));
    unwritable.reset();
    Call({{mail}});
    EXPECT_EQ(Jobs().size(), 2);
}

using AcceptanceEmailCalls = EmailCalls;

TEST_F(AcceptanceEmailCalls, CountOnlyTheMailsThatWereQueued)
{
    TManagerProgram manager(Hurried());
    const std::pair<rig::MailCall, int> cases[] = {{{.mails = {mail, {"TO: lost@a.test\r", ""}}}, 1},
                                                   {{.mails = {mail, mail}, .withoutEot = true}, 1},
                                                   {{.mails = {mail}, .badChecksums = 4}, 0}};
    for (const auto& [call, queued] : cases) {
        Call(call);
        const QStringList ends = manager.Log().split('\n').filter("Email Call Complete");
        EXPECT_TRUE(ends.last().endsWith(QString("Email Call Complete, processed %1 emails.").arg(queued)))
            << ends.last().toStdString();
    }
}

TEST_F(EmailCalls, OtherCallersGoToModbusAndClosingAbortsACall)
{
    TManagerProgram manager(Hurried());
    modem.RingIn(unit.Path());
    manager.WaitForLog("Switching to modbus mode...");
    manager.WaitForLog("Call received from 'Unit 1'");
    manager.WaitForLog("Modem on Comm 1 is in Auto Answer mode.", 2);

    unit.PrepareMailCall({.mails = {mail}, .password = "wrong"});
    modem.RingIn(unit.Path());
    manager.WaitForLog("Checking to see if this is an email call...", 2);
    manager.Main().Close();
    manager["Cannot close while receiving an email"].Screenshot("email-call-abort");
    manager["Cannot close while receiving an email"]["Yes"].Click();
    EXPECT_EQ(manager.Process().Wait(), 0);
    EXPECT_TRUE(manager.Log().contains("Comm 1: Incoming call aborted."));
    EXPECT_FALSE(manager.Log().contains("Login Ok"));
}

TEST_F(EmailCalls, DialUpBorrowsThePortAndGivesItBackAfterASilentServerToo)
{
    const rig::TDialupRig dialup(modem);
    SetSettings("linkdial.ini", "Main", {{"ConnectType", "0"}});
    SetSettings("linkdial.ini", "RAS", {{"Entry", rig::TDialupRig::Entry}});
    SetSetting("Internet", "RASPort", "0");
    server.SetFault(TMailServer::Fault::Silent);
    TManagerProgram manager(Hurried());
    Call({{mail}});
    ASSERT_TRUE(WaitFor([&] { return modem.IsConnected(); }));
    ASSERT_TRUE(WaitFor([&] { return manager.Log().contains("linkdial.exe: 'WatchDogTimeout"); }, 2 * Patience));
    server.SetFault(TMailServer::Fault::None);
    manager.WaitForLog("delivered successfully.");
    EXPECT_EQ(manager.Log().count("RAS Done, Port 1 enabled."), 2);
    EXPECT_EQ(modem.Dialled().size(), 2);
    EXPECT_EQ(server.Mails().size(), 1U);
    Call({});
}

} // namespace
} // namespace telvo::test
