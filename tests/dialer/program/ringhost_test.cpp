#include "common/dialout/dialer_automation.h"
#include "tests/dialer/fixtures/sample_alarms.h"
#include "tests/dialer/program/paging_terminal.h"
#include "tests/dialer/program/ringhost_fixture.h"
#include "tests/gui/program.h"
#include "tests/rig/dialup/dialup_rig.h"
#include "tests/rig/modem/simulated_modem.h"
#include "tests/rig/servers/servers.h"
#include "tests/support/files.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

namespace telvo::dialer {
namespace {

using test::EventCodesOf;
using test::Inform;
using test::WaitFor;
using testing::ElementsAre;

TEST_F(Ringhost, StartsForItsFirstClientAndEndsWithTheLast)
{
    test::MakeProgramsDrivable();
    Connect();
    test::TRemoteGui gui("Ringhost");
    std::unique_ptr<ITelvoDialer> second = CoTelvoDialer().Value();
    const int id = Add(test::UntilAck(dt_Trap, "1"), test::SampleAlarm(1000));
    EXPECT_EQ(second->GetAlarmStatus(id), as_Qued);
    EXPECT_TRUE(second->AckAlarm(id));
    EXPECT_FALSE(second->CancelAlarm(id + 1));
    ASSERT_TRUE(WaitFor([&] { return ended[id] == as_Acked; }));
    EXPECT_EQ(std::tuple(second->TotalCount(), second->AckedCount(), second->SelfAckedCount()), std::tuple(1, 1, 0));
    EXPECT_TRUE(second->IniGlobalWavDir("waves") && second->DeleteAlarm(id));
    ASSERT_TRUE(WaitFor([&] { return second->TotalCount() == 0; }));
    EXPECT_TRUE(dialer->ReleaseClientWinMsg(window.Handle()));
    EXPECT_FALSE(dialer->ReleaseClientWinMsg(window.Handle()));

    gui["frmMain"]["lblPortStatus"].WaitForText("P1: Idle");
    gui["frmMain"].Screenshot("ringhost");
    gui["frmMain"].Menu({"File", "Exit"});
    gui["you must disable it"]["No"].Click();
    dialer.reset();
    ASSERT_TRUE(second->Running());
    second.reset();
    EXPECT_TRUE(WaitFor([&] { return !test::IsAlive(gui.Pid()); }));
    EXPECT_TRUE(Logs("Sirenkit version current 1.0.0.22") && Logs("0 COM client(s) connected") && Logs("Log closed"));
}

TEST_F(Ringhost, ACrashFailsTheClientsCallsAndTheNextClientStartsItAgain)
{
    test::TGuiProgram program("Ringhost");
    program["frmMain"]["lblPortStatus"].WaitForText("P1: Idle");
    Connect();
    program.Process().Kill();
    EXPECT_THROW(dialer->Running(), Exception);
    Connect();
}

TEST_F(Ringhost, MailsAnAlarm)
{
    rig::TMailServer server;
    Set("EmailHost", server.Host());
    Connect();
    AlarmDetails alarm = test::SampleAlarm();
    // The sender's name shows on one line, as it does elsewhere.
    alarm.unitName = "Mühle\r\n<Nord>";
    EXPECT_THAT(CallOut(Inform(dt_Email, "ann@example.com"), alarm), ElementsAre(15, 21, 24, 9));
    EXPECT_THAT(CallOut(Inform(dt_Email, "a@b.c>\r\nRCPT TO:<x@y.z")), ElementsAre(15, 21, 9));

    const std::vector<rig::ReceivedMail> mails = server.Mails();
    ASSERT_EQ(mails.size(), 1U);
    EXPECT_EQ(mails[0].subject, "Telvo alarm");
    EXPECT_EQ(mails[0].to, QStringList{"ann@example.com"});
    EXPECT_EQ(mails[0].fromName, "Mühle <Nord>");
    EXPECT_TRUE(mails[0].body.contains("Alarm 5: Wet well level\n"));
}

TEST_F(Ringhost, AMailThatTheServerDidNotTakeIsNotDelivered)
{
    rig::TMailServer server;
    Set("EmailHost", server.Host());
    Connect();
    for (const auto fault : {rig::TMailServer::Fault::HangUp, rig::TMailServer::Fault::RefuseData}) {
        server.SetFault(fault);
        EXPECT_THAT(CallOut(Inform(dt_Email, "ann@example.com")), ElementsAre(15, 21, 9));
    }
    server.Process().Kill();
    EXPECT_THAT(CallOut(Inform(dt_Email, "ann@example.com")), ElementsAre(15, 9));
}

TEST_F(Ringhost, AMailThatFailsIsSentOnceOnTheNextCall)
{
    rig::TMailServer server;
    Set("EmailHost", server.Host());
    Connect();
    server.SetFault(rig::TMailServer::Fault::HangUp, rig::TMailServer::Reach::NextConnection);
    EXPECT_THAT(CallOut(Inform(dt_Email, "ann@example.com"), test::SampleAlarm(2)), ElementsAre(15, 21, 15, 21, 24, 9));
    EXPECT_EQ(server.Mails().size(), 1U);
}

TEST_F(Ringhost, MailsOverADialUpConnectionAndHangsUp)
{
    rig::TMailServer server;
    rig::TSimulatedModem modem;
    const rig::TDialupRig dialup(modem);
    Set("EmailHost", server.Host());
    Set("ComPort", "1");
    Set("EmailConnect", "0");
    Set("RASPhoneBookEntry", rig::TDialupRig::Entry, "Dialer");
    Connect();
    modem.ScriptDials({"BUSY"});
    EXPECT_THAT(CallOut(Inform(dt_Email, "ann@example.com"), test::SampleAlarm(2)), ElementsAre(15, 15, 21, 24, 9));
    EXPECT_TRUE(Logs("RAS failure <") && Logs("P1: Hanging up Provider"));
    EXPECT_TRUE(WaitFor([&] { return !modem.IsOffHook(); }));
}

TEST_F(Ringhost, PagesAnAlphanumericPager)
{
    rig::TSimulatedModem modem;
    test::TPagingTerminal service(2);
    modem.AddNumber("5550199", service.Path());
    Set("ComPort", "1");
    Connect();
    AlarmDetails alarm = test::SampleAlarm();
    alarm.alarmName = "Niveau élevé € dans le puisard de la station nord";
    EXPECT_THAT(CallOut(Inform(dt_AlphaNumPg, "555-0199a1234567"), alarm), ElementsAre(15, 23, 24, 25, 9));

    EXPECT_TRUE(service.page.startsWith("1234567\rUnit: Mill Creek Alarm 5: Niveau eleve ? dans"));
    EXPECT_TRUE(service.page.endsWith(" Alarm ID: 0001\r"));
    EXPECT_GE(service.page.size(), 8 + 150);
    ASSERT_EQ(service.blocks.size(), 4);
    EXPECT_EQ(service.blocks[1], service.blocks[2]);
    EXPECT_TRUE(WaitFor([&] { return !modem.IsOffHook(); }));
}

TEST_F(Ringhost, PagesAServiceThatAnswersLineByLine)
{
    rig::TSimulatedModem modem;
    test::TPagingTerminal service(0, test::TPagingTerminal::Replies::LineByLine);
    modem.AddNumber("5550199", service.Path());
    Set("ComPort", "1");
    Connect();
    EXPECT_THAT(CallOut(Inform(dt_AlphaNumPg, "5550199A77"), test::SampleAlarm()), ElementsAre(15, 23, 24, 25, 9));
    EXPECT_TRUE(service.page.startsWith("77\rUnit: Mill Creek Alarm 5: "));
    EXPECT_TRUE(service.page.endsWith(" Alarm ID: 0001\r"));
}

TEST_F(Ringhost, ANumericPageNeedsADialTone)
{
    rig::TSimulatedModem modem;
    modem.ScriptDials({"NO DIALTONE", "NO CARRIER"});
    Set("ComPort", "1");
    Connect();
    EXPECT_THAT(CallOut(Inform(dt_NumPg, "555 0177"), test::SampleAlarm(3)),
                ElementsAre(15, 22, 33, 25, 15, 22, 24, 25, 9));
    EXPECT_EQ(modem.Dialled(), QStringList(2, "5550177@5550142*5*0001#"));
}

TEST_F(Ringhost, ClosingWithinACallsWaitHangsUpFirst)
{
    rig::TSimulatedModem modem;
    rig::TPseudoTerminal silentService;
    modem.AddNumber("5550199", silentService.Path());
    Set("ComPort", "1");
    test::TGuiProgram program("Ringhost");
    program["frmMain"]["lblPortStatus"].WaitForText("P1: Idle");
    Connect();
    const int id = Add(Inform(dt_AlphaNumPg, "5550199A1"));
    program["frmMain"].Close();
    program["you must disable it"]["Yes"].Click();
    program["Alarms in the Que"].WaitUntilShown();
    ASSERT_EQ(silentService.Read(1).size(), 1);
    program["Alarms in the Que"]["Yes"].Click();

    EXPECT_EQ(program.Process().Wait(), 0);
    EXPECT_TRUE(modem.Commands().contains("ATH0"));
    EXPECT_THAT(EventCodesOf(id), testing::Not(testing::Contains(24)));
}

} // namespace
} // namespace telvo::dialer
