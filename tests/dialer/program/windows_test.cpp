#include "common/schemas/database_location.h"
#include "common/schemas/unit_schema.h"
#include "kits/siren/call_blocks.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "tests/dialer/program/ringhost_fixture.h"
#include "tests/support/wave_file.h"

namespace telvo::dialer {
namespace {

using test::TControl;
using test::WaitFor;

class RinghostWindows : public RinghostWithModem {
protected:
    TControl Open(const QStringList& menu, const QString& window)
    {
        (*program)["frmMain"].Menu(menu);
        return (*program)[window].WaitUntilShown();
    }
};

TEST_F(RinghostWindows, TheNextCallUsesTheNewSetupAndCanBeAborted)
{
    Set("LibPath", FolderOf(test::FindProgram("Ringhost")), "Dialer");
    Start(2);
    const TControl setup = Open({"File", "Setup"}, "frmSetups");
    setup["edtDialCmd"].SetText("ATDP");
    setup["cboConnectType"].Pick("RAS");
    setup.Screenshot("ringhost-setup");
    setup["Cancel"].Click();
    setup.WaitUntilGone();

    Open({"File", "Setup"}, "frmSetups");
    EXPECT_EQ(setup["edtDialCmd"].Text(), "ATDT");
    EXPECT_TRUE(setup["cboPhoneBook"].IsShown());
    setup["cboComPort"].Pick("None");
    EXPECT_FALSE(setup["grpModemCmds"].IsShown());
    setup["cboComPort"].Pick("1");
    setup["edtConnecting"].SetText("x");
    (*program)["Bad integer"]["OK"].Click();
    EXPECT_EQ(setup["edtConnecting"].Text(), "0");
    setup["edtConnecting"].SetText("45");
    setup["edtInitCmd"].SetText("AT&FS7=55^M");
    setup["btnOk"].Click();
    setup.WaitUntilGone();
    EXPECT_TRUE(test::ReadFile("telvo.ini").contains("AT&FS7|55^M"));

    // The call stays in a message of two minutes.
    AlarmDetails alarm = test::SampleAlarm();
    alarm.custMsgNum = 1;
    test::WriteFile("Unit12/Voice/1.WAV", test::WaveFile(QByteArray(120 * 1000, '\x80'), 1000, 8));
    modem.HoldSound(2);
    Open({"File", "Setup"}, "frmSetups")["cboComPort"].Pick("None");
    const TControl about = Open({"Help", "About"}, "FrmAbout");
    about["lblSpeechkit"].WaitForText("1.0.0.5");
    about.Screenshot("ringhost-version");
    about["pcPages"].Pick("Ports");
    const int id = Add(test::Inform(dt_Voice, PersonNumber), alarm);
    ASSERT_TRUE(WaitFor([&] { return modem.Sounds().size() == 2; }));
    EXPECT_EQ(modem.Commands().value(0), "AT&FS7=55");

    // Neither of these can stop the engine during a call.
    const int beeps = program->Beeps();
    setup["btnOk"].Click();
    EXPECT_TRUE(WaitFor([&] { return program->Beeps() > beeps; }));
    about["btnPause"].Click();
    EXPECT_TRUE(setup.IsShown() && dialer->Running());

    about["btnAbort"].Click();
    EXPECT_THAT(EventsAtEnd(id, as_SelfAcked), testing::ElementsAre(15, 18, 9));
    EXPECT_THAT(modem.Log(), testing::IsSupersetOf({"sound broken off", "> ATH0", "on hook"}));

    about["btnPause"].Click();
    about["btnPause"].WaitForText("Resume");
    about["lblTimer"].WaitForText("Not Running");
    about.Screenshot("ringhost-ports");
    setup["btnOk"].Click();
    about["lblTimer"].WaitForText("Running");
}

TEST_F(RinghostWindows, ShowTheQueueAndAcknowledgeFromTheGrid)
{
    constexpr int AckColumn = 4;
    constexpr int DeleteColumn = 6;
    const DatabaseLocation location = ReadDatabaseLocation();
    MakeFolder(FolderOf(location.unitTable)).OrThrow();
    TTable::OpenOrCreate(location.unitTable, UnitTableSchema())
        ->Insert(ValuesOf(UnitRow{.number = test::SampleUnit, .description = "Mill Creek"}))
        .OrThrow();
    Start(2);
    dialer->IniUnit(test::SampleUnit, EncodeCallBlocks(BuildCallZonesList(8, 17, 0, 0, 0)), test::SampleUnitFolder());
    const TControl about = Open({"File", "Status"}, "FrmAbout");
    AlarmDetails alarm = test::SampleAlarm(1000);
    const int tooHigh = Add(test::UntilAck(dt_Trap, "1"), alarm);
    alarm.alarmCondition = ac_InAlarm;
    const int inAlarm = Add(test::UntilAck(dt_Trap, "2"), alarm);

    const TControl grid = about["grdStatus"];
    grid.ClickCell(0, AckColumn);
    grid.ClickCell(1, AckColumn);
    EventsAtEnd(inAlarm, as_Acked);
    EXPECT_FALSE(ended.contains(tooHigh));
    EXPECT_THAT(grid.Rows().value(1).mid(0, 4), testing::ElementsAre("Mill Creek", "Wet well level", "Acked", "2"));
    about.Screenshot("ringhost-status");

    about["pcPages"].Pick("Que");
    about["udAlarmId"].SetText("2\t");
    about["lblDestNum"].WaitForText("2");
    EXPECT_EQ(about["lblAckCode"].Text(), "****");
    EXPECT_FALSE(about["btnRefresh"].IsEnabled());
    about.Screenshot("ringhost-que");
    about["btnDelete"].Click();
    about["lblTotal"].WaitForText("1");

    about["pcPages"].Pick("Units");
    EXPECT_EQ(about["lbUnit"].Items(), QStringList{"Mill Creek"});
    EXPECT_THAT(about["lbCallBlocks"].Items().value(0).toStdString(), testing::StartsWith(" 0: [1] "));
    about.Screenshot("ringhost-units");
    about["pcPages"].Pick("Automation");
    about["lblClientsconnected"].WaitForText("1");
    about.Screenshot("ringhost-automation");
    about["pcPages"].Pick("Memory");
    about["lblLoadfactor"].WaitForText("*%");
    about.Screenshot("ringhost-memory");
    about["pcPages"].Pick("Tasks");
    about["lblDeleteoldAlarms"].WaitForText("*");
    about.Screenshot("ringhost-tasks");

    about["pcPages"].Pick("Status");
    grid.ClickCell(0, DeleteColumn);
    grid.WaitUntilGone();
    dialer.reset();
    EXPECT_EQ(program->Process().Wait(), 0);
}

} // namespace
} // namespace telvo::dialer
