// One day at a pump station, through every program of the suite, over a simulated unit and a simulated modem.

#include "mimic/file/filer.h"
#include "platform/core/clock.h"
#include "tests/ladder/fixtures/ladder_sheet.h"
#include "tests/manager/fixtures/dialout/dialing_unit.h"
#include "tests/manager/fixtures/program/manager_program.h"
#include "tests/mimic/fixtures/screen_fixture.h"
#include "tests/rig/modem/simulated_modem.h"
#include "tests/rig/servers/servers.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

using namespace std::chrono_literals;
using ladder::Label;
using ladder::LOType;
using ladder::TLadderInstruction;
using ladder::TLadderSheet;

const QString Station = "Mill Creek";
constexpr auto AnnsPhone = "555-0100";
constexpr int WetWellAlarm = 0;
constexpr int FloatSwitch = 1;
constexpr int FirstOutput = 16;

/// A float switch that runs the pump: "XIC:I,0,1 OTE:O,0,0", as the editor saves it.
const QByteArray PumpProgram = "[Rung 0]\r\nTitle=Pump on float\r\nComment=\r\n0=3|0|RungNode\r\n"
                               "1=6|0|XIC|I,0,1|Float|\r\n2=3|0|RungNode\r\n3=8|0|OTE|O,0,0|Pump|\r\n"
                               "4=3|0|RungNode\r\n\x1A";

/// "Plant.7KF": the pump of the station.
void WritePlantScreen(int unitNumber)
{
    const mimic::TRecordingHost host;
    mimic::TfrmRTForm screen;
    mimic::TTelvo& unit = mimic::AddUnit(screen, Station, unitNumber);
    mimic::AddPoint(screen, &unit, "O,0,0").SetName("Pump");
    mimic::WriteScreenFile(HomePath("Plant.7KF"), screen, "Plant").OrThrow();
}

class APlantDay : public testing::Test {
protected:
    APlantDay()
    {
        EnablePort();
        unit.SetText(rig::at::UnitName, rig::at::NameSize, Station);
        unit.SetVersions(6.0F, 4.1F);
        // What the station was told before the day began: the PC dials out, with the code 8642.
        SetUpForDialout(unit);
        unit.SetWord(rig::at::Point(0).type, 5);
        unit.MonitorAlarms();
        unit.SetLoggedPoints({"I,0,0"});
        unit.AppendRecords({{static_cast<std::uint32_t>(Clock::WallTime().ToUnitTime() - 3600), {4.25F}}});

        modem.AddNumber(AnnsPhone, rig::TSimulatedModem::Person);
        SetSetting("DialPort1", "ComPort", "3");
        SetSetting("Options", "UseDialoutServer", "1");
        SetSetting("Dialer", "Log", "1");
        SetSetting("Options", "Debug", "7");
        SetSetting("Database", "DecimalPoints", "2");
        SetSetting("Mimicrun", "Designing", "0");
        SetSetting("Mimicrun", "TelvoTimeSlice", "100");
        SetSetting("Ladder", "ChildWindowState", "2");
        SetSettings("linkdial.ini", "Main", {{"ConnectType", "2"}});
        manager.emplace();
    }

    void AddTheStation()
    {
        manager->UnitList()["btnNew"].Click();
        const TControl dialog = (*manager)["Create New Unit"];
        dialog["Unit Description:"].SetText(Station);
        dialog["Slave ID:"].SetText("1");
        dialog["Comm 1: *"].Click();
        dialog["OK"].Click();
        (*manager)["frmUnitDB"]["cboUnits"].WaitForText(Station);
        manager->Connect(Station);
        (*manager)["frmTelvoMain"].WaitUntilShown().Screenshot("day-unit-window");
    }

    void EnterAnnAndTheAlarm()
    {
        const TControl window = (*manager)["frmTelvoMain"];
        window["btnDestinations"].Click();
        const TControl destinations = (*manager)["frmTelvoDest"];
        destinations["txtName1"].SetText("Ann\t");
        destinations["txtDest1"].SetText(QString(AnnsPhone) + "\t");
        destinations["cboDialout1"].Pick("Voice");
        destinations["cboPriority1"].Pick("Until Ack.");
        for (int zone = 1; zone <= 4; ++zone)
            destinations[QString("chkPeriod%1d1").arg(zone)].SetChecked();
        destinations.Screenshot("day-destinations");
        destinations["btnOK"].Click();
        destinations.WaitUntilGone();

        window["btnAlarms"].Click();
        const TControl alarm = (*manager)["frmTelvoAlarm"];
        alarm["txtName"].SetText("Wet well high\t");
        alarm["chkEnable"].SetChecked();
        alarm["pgAlarm"].Pick("Alarm Setup");
        alarm["txtUAF"].SetText("I,0,0\t");
        alarm["cboType"].Pick("Limit");
        alarm["txtHigh"].SetText("8\t");
        alarm["pgAlarm"].Pick("Notification");
        alarm["lstDestinations"].Pick(alarm["lstDestinations"].Items().first());
        alarm["lstDestinations"].Press("Space");
        alarm.Screenshot("day-alarm");
        alarm.Close();
        alarm.WaitUntilGone();

        const rig::at::Alarm at(WetWellAlarm);
        const rig::at::Destination ann(0);
        // The newest edit goes to the line first, so what was typed first may be the last to land: the operator
        // waits for all of it.
        const auto arrived = [&] {
            return unit.Text(ann.name, rig::at::NameSize) == "Ann" && unit.Text(ann.location, 64) == AnnsPhone &&
                   unit.Text(at.name, rig::at::NameSize) == "Wet well high" && unit.Byte(at.enable) == 1 &&
                   unit.Float(at.highLimit) == 8 && unit.Bytes(at.callList, 1).toHex() == "80";
        };
        if (!WaitFor(arrived))
            FAIL() << "The unit holds \"" << unit.Text(ann.name, rig::at::NameSize).toStdString() << "\" at \""
                   << unit.Text(ann.location, 64).toStdString() << "\" and an alarm \""
                   << unit.Text(at.name, rig::at::NameSize).toStdString() << "\"";
    }

    void DrawThePumpProgram()
    {
        ladder.emplace("ladder");
        const TControl mode = (*ladder)["frmProgMode"];
        mode["lbUnits"].Pick("*" + Station + "*");
        mode["btnOk"].Click();
        const TControl main = (*ladder)["frmMain"];
        main.Menu({"File", "New Program"});

        TLadderSheet sheet(main);
        sheet.AddRung(0);
        const TLadderInstruction& contact = sheet.Drop(LOType::XIC, sheet.Rung(0).LastNode());
        const TLadderInstruction& coil = sheet.Drop(LOType::OTE, sheet.Rung(0).LastNode());
        sheet.EditLabel(contact, Label::Operand, "I,0,1");
        sheet.EditLabel(contact, Label::Title, "Float");
        sheet.EditLabel(coil, Label::Operand, "O,0,0");
        sheet.EditLabel(coil, Label::Title, "Pump");
        sheet.SetRungTitle(0, "Pump on float");
        main.Screenshot("day-ladder-drawn");

        ladder->AnswerFile(HomePath("pump"));
        main.Menu({"File", "Save Program*"});
        ladder->WaitForAnswers();
        main["frmLadderProgram"].WaitForText("Ladder Program - PUMP");
        EXPECT_EQ(test::ReadFile("pump.ldr"), PumpProgram);
    }

    void UploadThePumpProgram()
    {
        const TControl main = (*ladder)["frmMain"];
        main.Menu({"Program", "Compile and Upload"});
        (*ladder)["Compile Ok. Do you want to Upload ?"]["Yes"].Click();
        main["lblContext"].WaitForText("* bytes of program <PUMP> code uploaded.");
        manager->WaitForLog("Ladder Program Upload Finished.");
        main.Screenshot("day-ladder");

        // The upload leaves the program stopped; the unit window's control screen starts it.
        (*manager)["frmTelvoMain"]["btnControl"].Click();
        const TControl control = (*manager)["frmTelvoControl"];
        control["btnLadderStart"].Click();
        ASSERT_TRUE(WaitFor([&] { return unit.Word(rig::at::LadderEnable) == 1; }));
        control["lblLadderEnabled"].WaitForText("True");
        control.Screenshot("day-control");
        control.Close();
    }

    void TripTheAlarmAndAcknowledgeIt()
    {
        // The call speaks the greeting, the alarm's condition and its value, and then asks for the code.
        constexpr int Prompt = 4;
        modem.PressKeysDuring(Prompt, "8642");
        unit.ClearFrames();
        unit.Measure(0, 9.5);
        manager->WaitForLog(QString("A,%1: Acknowledged by Dialout Desitnation.").arg(WetWellAlarm));
        ASSERT_TRUE(WaitFor([&] { return unit.StateOfAlarm(WetWellAlarm) == rig::AlarmState::Cleared; }));
        EXPECT_EQ(modem.Dialled(), QStringList{AnnsPhone});
        EXPECT_TRUE(WaitFor([&] { return !modem.IsOffHook(); }));
    }

    void DownloadBothLogs()
    {
        manager->Main()["btnPolling"].Click();
        const TControl polling = (*manager)["frmPolling"];
        polling["btnAdd"].Click();
        const TControl dialog = (*manager)["frmEditPoll"];
        dialog["cboUnit"].Pick(Station);
        dialog["cboInterval"].Pick("Daily");
        dialog["btnOK"].Click();
        dialog.WaitUntilGone();
        polling["grdSchedule"].ClickCell(0, 0);
        polling["btnPollNow"].Click();
        polling["chkEnabled"].SetChecked();
        ASSERT_TRUE(WaitFor([&] { return polling["lblTotal"].Text() == "1"; }, 4 * Patience));
        EXPECT_EQ(polling["grdResults"].Rows().value(0).value(2), "Got Eventlog. Got Datalog. ");
        polling.Screenshot("day-polling");
        polling.Close();
    }

    void FindTheReadingAndTheEvent()
    {
        TGuiProgram histview("Histview");
        const TControl wizard = histview["frmSelectUafs"];
        wizard["lbUnits"].ClickItem(Station, {.twice = true});
        wizard["lbUafs"].ClickCell(0, 0, {.twice = true});
        wizard["btnRun"].Click();
        wizard.WaitUntilGone();
        const TControl data = histview["FrmDatalog"];
        data["lblResults"].WaitForText("1");
        EXPECT_EQ(data["grdResults"].Rows().value(0).value(1), "4.25");
        data.Screenshot("day-histview");
        data.Close();
        EXPECT_EQ(histview.Process().Wait(), 0);

        TGuiProgram journview("Journview");
        const TControl events = journview["frmMain"];
        events["lbUnits"].ClickItem(Station, {.twice = true});
        events["btnQuery"].Click();
        ASSERT_TRUE(WaitFor([&] { return events["lblResults"].Text().toInt() > 0; }));
        QStringList texts;
        for (const QStringList& event : events["grdResults"].Rows())
            texts << event.value(1);
        EXPECT_THAT(texts, testing::IsSupersetOf<QString>({"Alarm High Detected: A,0 (\"Wet well high\")",
                                                           "Dialing 'until ack' destination: 0, \"Ann\" (\"555-0100\")",
                                                           "Voice call answered", "Acknowledgement received"}));
        events.Screenshot("day-journview");
        events["Close"].Click();
        EXPECT_EQ(journview.Process().Wait(), 0);
    }

    void DeliverTheStatusPage()
    {
        // The delivery client changes into the remote folder and does not make it.
        WriteFile("site/web/index.txt", "");
        (*manager)["frmTelvoMain"].Menu({"Status", "miWebStatus"});
        const TControl screen = (*manager)["frmTelvoWebStatus"];
        for (const char* choice : {"chkEnabled", "rbDeliveryCustom", "chkDelivery"})
            screen[choice].Click();
        screen["txtHost"].SetText(ftp.Host());
        screen["txtUsername"].SetText("pump");
        screen["txtPassword"].SetText("secret");
        screen["txtRemoteDir"].SetText("web");
        screen.Screenshot("day-web-status");
        screen["btnCreateNow"].Click();
        screen["btnOK"].Click();
        ASSERT_TRUE(WaitFor([] { return TManagerProgram::Log().contains("'" + Station + "' delivered successfully."); },
                            2 * Patience));
        const QStringList pages = ListFolder("WebStatus").filter(".html");
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(test::ReadFile("site/web/" + pages[0]), test::ReadFile("WebStatus/" + pages[0]));
        EXPECT_TRUE(test::ReadFile("site/web/" + pages[0]).contains(Station.toUtf8()));
    }

    rig::TSimulatedUnit unit{{.com = 1}};
    rig::TSimulatedModem modem{3};
    rig::TFtpServer ftp{"site", "pump", "secret"};
    std::optional<TManagerProgram> manager;
    std::optional<TGuiProgram> ladder;
};

TEST_F(APlantDay, RunsThroughEveryProgram)
{
    AddTheStation();
    const UnitRow row = EnteredUnits().at(0);
    EnterAnnAndTheAlarm();
    DrawThePumpProgram();
    UploadThePumpProgram();

    WritePlantScreen(row.number);
    TGuiProgram mimic("Mimicrun", {HomePath("Plant.7KF")});
    const TControl screen = mimic["Plant - (Run) "].WaitUntilShown();
    screen["Pump"].WaitForText("0.00");
    unit.Measure(FloatSwitch, 1);
    EXPECT_TRUE(WaitFor([&] { return unit.Float(rig::at::Point(FirstOutput).value) == 1; }));
    screen["Pump"].WaitForText("1.00");
    screen.Screenshot("day-mimic");

    TripTheAlarmAndAcknowledgeIt();
    DownloadBothLogs();
    FindTheReadingAndTheEvent();
    DeliverTheStatusPage();

    mimic["frmRTEditor"].Close();
    EXPECT_EQ(mimic.Process().Wait(), 0);
    (*ladder)["frmMain"].Close();
    EXPECT_EQ(ladder->Process().Wait(), 0);
    EXPECT_EQ(manager->Exit(), 0);
}

} // namespace
} // namespace telvo::test
