#include "platform/core/ini_file.h"
#include "tests/manager/fixtures/program/manager_program.h"
#include "tests/rig/modem/simulated_modem.h"
#include "tests/support/display.h"
#include "tests/support/fake_time.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

using namespace std::chrono_literals;
using manager::PortType;
using testing::Contains;
using testing::ElementsAre;
using testing::Pair;

void AddUnit(TManagerProgram& manager, const QString& name)
{
    manager["frmUnitDB"]["btnNew"].Click();
    const TControl dialog = manager["Create New Unit"];
    dialog["Unit Description:"].SetText(name);
    dialog["Comm 2: *"].Click();
    dialog["OK"].Click();
    manager["frmUnitDB"]["cboUnits"].WaitForText(name);
}

/// The dialog of Comm > Setup..., once it shows.
TControl OpenPortSetup(TManagerProgram& manager)
{
    manager.Main().Menu({"Comm", "Setup..."});
    return manager["Comm Port Setup"];
}

/// The dialog of File > Options..., once it shows.
TControl OpenOptions(TManagerProgram& manager)
{
    manager.Main().Menu({"File", "Options..."});
    return manager["Options"];
}

/// Clicks the dialog's OK, and waits until it has gone, with what it saved.
void CloseByOK(const TControl& dialog)
{
    dialog["OK"].Click();
    dialog.WaitUntilGone();
}

std::map<int, QString> NamesByNumber()
{
    std::map<int, QString> names;
    for (const UnitRow& unit : EnteredUnits())
        names[unit.number] = unit.description;
    return names;
}

TEST(ManagerUnits, AreAddedEditedAndDeletedAndTheirNumbersReused)
{
    TManagerProgram manager;
    const TControl list = manager.UnitList();
    EXPECT_EQ(list["lblConnects"].Text(), "Connects on Comm ?");
    list["btnNew"].Click();
    manager["Create New Unit"].Screenshot("new-unit");
    manager["Create New Unit"]["OK"].Click();
    manager["Please Select a Comm Port."]["OK"].Click();
    manager["Create New Unit"]["Cancel"].Click();

    for (const char* name : {"Weir", "Tank", "booster"})
        AddUnit(manager, name);
    EXPECT_THAT(list["cboUnits"].Items(), ElementsAre("booster", "Tank", "Weir"));
    EXPECT_EQ(list["lblConnects"].Text(), "Connects on Comm 2, *disabled*");

    list["cboUnits"].Pick("Tank");
    list["btnDelete"].Click();
    manager["delete 'Tank'?"]["Yes"].Click();
    list["lblLastLogin"].WaitForText("?");
    AddUnit(manager, "Spring");
    EXPECT_THAT(NamesByNumber(), ElementsAre(Pair(0, "Weir"), Pair(1, "Spring"), Pair(2, "booster")));

    list["btnEdit"].Click();
    manager["Edit Existing Unit"]["Any Phone Modem"].Click();
    manager["Edit Existing Unit"]["Phone Number:"].SetText("555-0100\n");
    list["lblConnects"].WaitForText("Connects on any phone modem.");
    EXPECT_EQ(list["lblPhone"].Text(), "555-0100");
    list.Screenshot("unit-list");
}

TEST(ManagerUnits, OpenOfflineOnlyWithACacheAndAreNotDeletedWhileOpen)
{
    TSite site;
    TManagerProgram manager;
    manager.UnitList("Unit 1")["btnOffline"].Click();
    manager.WaitForLog("Unable to open unit offline.");
    manager.WaitForOpenUnits({});

    manager.Connect("Unit 1");
    manager.UnitList("Unit 1")["btnDelete"].Click();
    manager["delete 'Unit 1'?"]["Yes"].Click();
    manager["Unit was online. Disconnect it before deleting."]["OK"].Click();
    manager.Disconnect("Unit 1");

    manager.OpenOffline("Unit 1");
    manager.Main()["lblState"].WaitForText("Offline");
    manager.Disconnect("Unit 1");

    manager.UnitList("Unit 1")["btnMoreInfo"].Click();
    const TControl info = manager["frmMoreInfo"];
    EXPECT_EQ(info["lblMapStatus"].Text(), "File Exists");
    info.Screenshot("more-info");
    info["btnMapReset"].Click();
    manager["This will delete the unit information file."]["Yes"].Click();
    info["lblMapStatus"].WaitForText("File Deleted");
    EXPECT_FALSE(Exists(site.row.dir + "/7000.dat"));
}

TEST(ManagerProgram, RunsOnceKeepsOthersSettingsAndStartsAfterACrash)
{
    SetSetting("Histview", "Colour", "teal");
    {
        TManagerProgram crashing;
        crashing.Process().Kill();
    }
    TManagerProgram manager;
    manager.Main().Menu({"Help", "About"});
    manager["Halvern Telvo 7000"].Screenshot("about");
    EXPECT_FALSE(manager["frmAbout"]["lblStatus"].IsShown());
    manager["frmAbout"]["OK"].Click();
    manager.Main().Resize({490, 185});
    manager.Main()["memoMessages"].WaitUntilGone();
    // The height kept is the frame's.
    const int frame = manager.Main().Property("frameGeometry").toRect().height() - 185;
    manager.Main().Screenshot("main-small");

    manager.UnitList();
    EXPECT_TRUE(WaitFor([&] { return !manager.Main().Property("isActiveWindow").toBool(); }));
    EXPECT_EQ(RunProgram("telvo").exitCode, 0);
    EXPECT_TRUE(WaitFor([&] { return manager.Main().Property("isActiveWindow").toBool(); }));

    manager.Main().Menu({"File", "Exit"});
    EXPECT_EQ(manager.Process().Wait(), 0);
    EXPECT_EQ(Setting("Histview", "Colour"), "teal");
    EXPECT_EQ(Setting("HCCMain", "Height"), QString::number(185 + frame));
}

// A window manager places a window that was never moved, and puts its own frame around it; one that the program places
// itself must keep its title bar on the screen, where the operator can take hold of it.
TEST(ManagerWindows, OpenWhollyOnTheScreenTheFirstTimeAndWhereTheyWereLeftAfter)
{
    const TDisplay display;
    TSite site({.baudRate = 115200});
    TManagerProgram manager;
    manager.Connect("Unit 1");
    // The verification wait bears the unit window's title: it is to be gone before the window is taken hold of.
    TManagerProgram::WaitForLog("'Unit 1' register verification completed.");
    const TControl window = manager["frmTelvoMain"];
    const auto frame = [&] { return window.Property("frameGeometry").toRect(); };
    // The frame is known once the window manager has put its decoration around the window.
    ASSERT_TRUE(WaitFor([&] { return frame().top() < window.Property("geometry").toRect().top(); }));
    EXPECT_GE(frame().top(), 0);
    EXPECT_GE(frame().left(), 0);
    SaveScreenshot(display, "unit-window-placed");

    // Where the whole of it fits, as one that does not is moved in.
    const QPoint placed = frame().topLeft();
    const QPoint moved(60, 40);
    display.Xdotool({"windowmove", display.Activate("^Telvo 7000: 'Unit 1'$"), QString::number(moved.x()),
                     QString::number(moved.y())});
    ASSERT_TRUE(WaitFor([&] { return frame().topLeft() != placed; }));
    const QPoint left = frame().topLeft();
    manager.Disconnect("Unit 1");
    window.WaitUntilGone();
    manager.Connect("Unit 1");
    EXPECT_TRUE(WaitFor([&] { return frame().topLeft() == left; }))
        << left.x() << "," << left.y() << " -> " << frame().x() << "," << frame().y();
    EXPECT_EQ(manager.Exit(), 0);
}

TEST(ManagerProgram, KeepsItsSettingsInTelvoIniAlsoInAFolderWithADot)
{
    // The settings file is named for the suite, not for the program path, which would be "Plant.ini" here.
    WriteFile("Plant.v2/telvo.ini", "[Options]\nDebug=5\nDebugLog=1\n[Histview]\nColour=teal\n");
    const QString folder = HomePath("Plant.v2");
    TProcess manager("telvo", {}, {.environment = {{"TELVO_HOME", folder}}});
    EXPECT_TRUE(WaitFor([] { return ReadLines("Plant.v2/debug.log").join('\n').contains("Startup Completed."); }));
    const TIniDocument ini = ReadIni(folder + "/telvo.ini");
    EXPECT_EQ(ini.ReadString("Dialer", "LibPath"), folder);
    EXPECT_EQ(ini.ReadString("Histview", "Colour"), "teal");
    EXPECT_FALSE(Exists("Plant.ini"));
    EXPECT_FALSE(Exists("telvo.ini"));
}

TEST(ManagerProgram, EndsOnAUnitTableThatIsNoneAndLeavesItAlone)
{
    WriteFile("DB/units.db", "not a table");
    TGuiProgram manager("telvo");
    manager["Database Setup Error."]["OK"].Click();
    EXPECT_EQ(manager.Process().Wait(), 1);
    EXPECT_EQ(test::ReadFile("DB/units.db"), "not a table");
}

TEST(ManagerProgram, StartsTheScreenProgramWithTheChosenFile)
{
    WriteScript("mimicrun", "echo \"$#:$1\" > \"$TELVO_HOME/started\"");
    WriteFile("wet well.7KF", "");
    SetSetting("Mimicrun", "Designing", "1");
    TManagerProgram manager;
    manager.AnswerFile(HomePath("wet well.7KF"));
    manager.Main()["R.T."].Click();
    EXPECT_TRUE(WaitFor([] { return ReadLines("started") == QStringList{"1:" + HomePath("wet well.7KF")}; }));
    EXPECT_EQ(Setting("Mimicrun", "Designing"), "0");
}

TEST(ManagerProgram, ClosesClientsAndUnitsWhenNobodyMovesTheMouse)
{
    const UnitRow row = EnterUnit({.description = "Weir", .slaveId = 1});
    TManagerProgram manager({FakeTimeEnvironment(DateTime(2024, 3, 5), 20)});
    TClientProgram client(row.number);
    manager.Main().Menu({"File", "Options..."});
    manager["Options"]["Use Inactivity Timeout"].SetChecked();
    manager["Options"]["Timeout:"].SetText("1\n");

    EXPECT_EQ(client.Ask("next close"), "close");
    manager.WaitForOpenUnits({});
    EXPECT_EQ(manager.Main()["lightTime"].Text(), "0");
}

TEST(AcceptanceManagerTexts, AMissingRegisterCacheIsMissingAndAConnectingUnitHasNoTimeOnline)
{
    TSite site;
    EnterUnit({.description = "Ghost", .portNum = 0, .slaveId = 9});
    TManagerProgram manager;
    manager.Connect("Unit 1");
    manager.WaitForLog("Unit File Missing");
    EXPECT_FALSE(manager.Log().contains("incorrect size")) << manager.Log().toStdString();
    manager.Disconnect("Unit 1");
    manager.WaitForOpenUnits({});

    // Nobody answers to slave 9, so it stays connecting until its retries are spent.
    manager.StartConnecting("Ghost");
    manager.Main()["lblState"].WaitForText("Connecting");
    EXPECT_EQ(manager.Main()["lblOnSince"].Text(), "?");
    manager.Main().Screenshot("main-connecting");
}

TEST(ManagerPorts, AreSetUpUsedAndWatched)
{
    rig::TSimulatedUnit unit({.com = 2, .demo = true});
    EnterUnit({.description = "Mill Creek Pump Station", .portNum = 1, .slaveId = 1});
    SetSetting("Options", "Debug", "1");
    TManagerProgram manager;
    const TControl setup = OpenPortSetup(manager);
    setup["tabSelectPort"].Pick("Comm 2");
    setup["Enable Port"].SetChecked();
    setup["Buffer Size:"].SetText("800");
    CloseByOK(setup);
    EXPECT_EQ(Setting("Comm2", "BurstRate"), "500");

    manager.Connect("Mill Creek Pump Station");
    manager.Main()["lightComm2"].DoubleClick();
    const TControl status = manager["Port Status"];
    status["lblPort"].WaitForText("Serial Port, Open at 38400bps, In Use");
    status["btnSnooper"].Click();
    status["btnStop"].Click();
    status["btnClear"].Click();
    status["btnSingle"].Click();
    // Replies to a burst that left before the capture was asked for may come first: one request and its reply end it.
    status["memoSnooper"].WaitForText("*OUT: 01 03 *\nIN: 01 03 *");
    EXPECT_TRUE(WaitFor([&] { return status["btnSingle"].IsEnabled(); }));
    EXPECT_GT(status["lblPacketsReceived"].Text().toInt(), 0);
    status.Screenshot("port-status");
    manager.Main().Screenshot("main");

    status["btnPolls"].Click();
    EXPECT_THAT(manager["frmPollingList"]["lstPolls"].Rows(), Contains(Contains("Mill Creek Pump Station")));
    manager["frmPollingList"].Screenshot("polling-list");
    manager.Main().Menu({"Comm", "Setup..."});
    setup["tabSelectPort"].Pick("Comm 2");
    EXPECT_FALSE(setup["Enable Port"].IsEnabled());
    setup["Cancel"].Click();
    manager.Disconnect("Mill Creek Pump Station");
    manager["frmPollingList"]["lblCount"].WaitForText("0 registers being polled.");
    EXPECT_EQ(manager.Exit(), 0);

    TManagerProgram again;
    EXPECT_EQ(again["Port Status"]["tabSelectPort"].Property("currentIndex"), 1);
}

TEST(AcceptanceManagerNumbers, AreRefusedBeyondWhatTheirFieldHoldsAndNeverCutToIt)
{
    TManagerProgram manager;
    const TControl setup = OpenPortSetup(manager);
    // Both times are kept in 16 bits: the box takes no digit that would pass 65535.
    for (const char* field : {"Packet Timeout:", "Retry Delay:"}) {
        setup[field].SetText("70000");
        EXPECT_EQ(setup[field].Text(), "7000") << field;
    }
    setup["Packet Retries:"].SetText("99999999999");
    EXPECT_EQ(setup["Packet Retries:"].Text(), "999999999");
    CloseByOK(setup);
    EXPECT_EQ(Setting("Comm1", "PacketTimeout"), "7000");
    EXPECT_EQ(Setting("Comm1", "RetryTimeout"), "7000");
    EXPECT_EQ(Setting("Comm1", "PacketRetries"), "999999999");

    // The inactivity time-out takes up to 86400 minutes; the settings file keeps it in seconds.
    const TControl options = OpenOptions(manager);
    options["Use Inactivity Timeout"].SetChecked();
    options["spnTimeout"].SetText("1500\t");
    EXPECT_EQ(options["spnTimeout"].Text(), "1500 minutes");
    options["spnTimeout"].SetText("86401\t");
    EXPECT_EQ(options["spnTimeout"].Text(), "8640 minutes");
    options["spnTimeout"].SetText("1500\t");
    CloseByOK(options);
    EXPECT_EQ(Setting("Options", "Timeout"), "90000");
    EXPECT_EQ(manager.Exit(), 0);
}

// A refused digit is no silent change: it beeps, and the first one tells the field's range.
TEST(AcceptanceManagerNumbers, ARefusedDigitBeepsAndTellsTheRangeTheFirstTime)
{
    TManagerProgram manager;
    const TControl setup = OpenPortSetup(manager);
    setup["Enable Port"].SetChecked();
    setup["cboType"].Pick("Phone Modem");
    int beeps = 0;
    const auto tryField = [&](const TControl& dialog, const char* field, const char* typed, const char* kept,
                              int refused, const QString& hint) {
        SCOPED_TRACE(field);
        const QString before = dialog[field].Property("toolTip").toString();
        dialog[field].SetText(typed);
        EXPECT_EQ(dialog[field].Text(), kept);
        beeps += refused;
        EXPECT_TRUE(WaitFor([&] { return manager.Beeps() == beeps; })) << manager.Beeps();
        // A hint that the field had stays first.
        EXPECT_EQ(dialog[field].Property("toolTip").toString(), before.isEmpty() ? hint : before + "\n" + hint);
    };
    tryField(setup, "Packet Timeout:", "70000", "7000", 1, "Enter a number from 0 to 65535.");
    setup["Modem Setup"].Click();
    const TControl modemSetup = manager["Modem Setup"];
    tryField(modemSetup, "Dial Retries:", "11", "1", 1, "Enter a number from 0 to 10.");
    tryField(modemSetup, "Inter-Call Delay:", "99999", "99 seconds", 3, "Enter a number from 0 to 300.");
    // Told once, the field goes on beeping.
    modemSetup["Dial Retries:"].Type("9");
    EXPECT_TRUE(WaitFor([&] { return manager.Beeps() == beeps + 1; }));
    modemSetup["OK"].Click();
    CloseByOK(setup);
    EXPECT_EQ(Setting("Comm1", "DialRetries"), "1");
    EXPECT_EQ(manager.Exit(), 0);
}

// Below the lowest, a number is refused as a digit is: Return beeps, tells the range and keeps the dialog open; leaving
// the box beeps again, and it puts back what it held.
TEST(AcceptanceManagerNumbers, ANumberBelowTheLowestBeepsAndTellsTheRange)
{
    TManagerProgram manager;
    manager.UnitList()["btnNew"].Click();
    const TControl dialog = manager["Create New Unit"];
    dialog["Unit Description:"].SetText("Weir");
    dialog["Comm 2: *"].Click();
    const TControl slave = dialog["spnSlaveID"];
    const QString kept = slave.Text();
    slave.SetText("0\n");
    EXPECT_TRUE(WaitFor([&] { return manager.Beeps() == 1; })) << manager.Beeps();
    EXPECT_EQ(slave.Property("toolTip").toString(), "Enter a number from 1 to 247.");
    EXPECT_EQ(slave.Text(), "0");
    dialog.Screenshot("below-lowest");
    dialog["OK"].Click();
    EXPECT_TRUE(WaitFor([&] { return manager.Beeps() == 2; })) << manager.Beeps();
    manager["frmUnitDB"]["cboUnits"].WaitForText("Weir");
    ASSERT_EQ(EnteredUnits().size(), 1);
    EXPECT_EQ(QString::number(EnteredUnits().front().slaveId), kept);
    EXPECT_EQ(manager.Exit(), 0);
}

// The defaults of the web status reports are one setting with their password: a password file that cannot be
// written leaves the settings file as it was too.
TEST(AcceptanceManagerSettings, AreSavedWholeOrNotAtAll)
{
    WriteFile("pw/in the way", "");
    TManagerProgram manager;
    const QByteArray before = ReadFile("telvo.ini");
    const TControl options = OpenOptions(manager);
    options["QTabWidget"].Pick("Web Status");
    options["Deliver to FTP host:"].SetChecked();
    options["txtFTPHost"].SetText("ftp.example.test");
    options["Username:"].SetText("pumps");
    options["txtFTPPassword"].Click();
    options["txtFTPPassword"].Type("secret");
    options["OK"].Click();
    manager["Cannot save */pw: It is not a file"]["OK"].Click();
    options.WaitUntilGone();
    EXPECT_EQ(ReadFile("telvo.ini"), before);
    EXPECT_EQ(Setting("WebStatus", "DefaultFTP"), "");
    EXPECT_EQ(manager.Exit(), 0);
}

TEST(ManagerPorts, NameTheDeviceThatCannotBeOpenedAndWhy)
{
    WriteFile("not-a-line", "");
    const struct {
        QString device;
        QString why;
    } cases[] = {{HomePath("not-a-line"), "it is not a serial device"},
                 {HomePath("unplugged"), "No such file or directory"}};
    EnablePort({.portIndex = 1});
    EnterUnit({.description = "Weir", .portNum = 1, .slaveId = 1});
    for (const auto& [device, why] : cases) {
        SetSetting("Devices", "COM2", device);
        TManagerProgram manager;
        manager.StartConnecting("Weir");
        manager.WaitForLog("Cannot open COM2 (" + device + "): " + why);
        manager["Unable to connect unit 'Weir'.  Be sure serial port 2 is not in use by another application."]["OK"]
            .Click();
        manager.WaitForOpenUnits({});
        EXPECT_EQ(manager.Exit(), 0);
    }
}

TEST(ManagerPorts, TakeModemAndRadioSettings)
{
    rig::TSimulatedModem modem(1);
    TManagerProgram manager;
    const TControl setup = OpenPortSetup(manager);
    setup["Enable Port"].SetChecked();
    setup["cboType"].Pick("Phone Modem");
    setup["Answer Incoming Calls"].SetChecked();
    setup.Screenshot("comm-setup");
    setup["Modem Setup"].Click();
    const TControl modemSetup = manager["Modem Setup"];
    modemSetup["cboModem"].SetText("Office");
    modemSetup["Setup String:"].SetText("ATL1");
    modemSetup["Dial Time-Out:"].SetText("45");
    modemSetup.Screenshot("modem-setup");
    modemSetup["OK"].Click();

    setup["tabSelectPort"].Pick("Comm 3");
    setup["cboType"].Pick("Phone Modem");
    setup["Answer Incoming Calls"].SetChecked();
    setup["cboType"].Pick("Radio Modem");
    setup["Radio Modem Setup"].Click();
    const TControl radio = manager["Radio Modem Setup"];
    radio.Screenshot("radio-setup");
    radio["CTS Time Out:"].SetText("soon\n");
    manager["Transmit CTS Time Out must be an integer value."]["OK"].Click();
    radio["CTS Time Out:"].SetText("250\n");
    setup["OK"].Click();

    manager.WaitForLog("Modem on Comm 1 is in Auto Answer mode.");
    EXPECT_THAT(modem.Commands(), Contains("ATL1"));
    const TIniDocument ini = ReadIni(SettingsPath());
    EXPECT_EQ(telvo::manager::ReadPortSettings(ini, 0), (telvo::manager::TPortSettings{.enabled = true,
                                                                                       .type = PortType::PhoneModem,
                                                                                       .burstRate = 250,
                                                                                       .autoAnswer = true,
                                                                                       .modem = "Office",
                                                                                       .dialTimeout = 45s}));
    EXPECT_EQ(Setting("Comm3", "CTSTimeOut"), "250");
    EXPECT_EQ(Setting("Comm3", "AutoAnswer"), "0");
    EXPECT_EQ(Setting("Comm3", "Asynchronous"), "0");
}

} // namespace
} // namespace telvo::test
