#include "manager/base/core/application.h"
#include "manager/base/core/private_messages.h"
#include "manager/link/registers/register_layout.h"
#include "platform/core/timer.h"
#include "tests/manager/link/session/session_fixture.h"
#include "tests/rig/modem/simulated_modem.h"
#include "tests/support/files.h"

namespace telvo::manager {
namespace {

using Connecting = SessionTest;

TEST_F(Connecting, SessionsShareOneConnectionAndTheLastLogsOutAndSavesTheCache)
{
    remote.SetText(rig::at::UnitName, rig::at::NameSize, "North Well");
    const auto unit = Connect();
    EXPECT_TRUE(WasSent("01 11 C0 2C"));
    EXPECT_EQ(unit->AccessCode(), Access::Administrator);
    EXPECT_TRUE(database.FindUnit(unitNumber)->lastLogin);
    EXPECT_EQ(units.OpenUnit(unitNumber, OpenReason::CTools), unit->Entry());
    EXPECT_EQ(remote.CountFrames({.function = rig::ReportSlaveId}), 1);

    units.CloseUnit(unit->Entry(), OpenReason::CTools);
    EXPECT_EQ(IsUnitOnline(unitNumber), 1);
    units.CloseUnit(unit->Entry(), OpenReason::Operator);
    EXPECT_EQ(remote.Frames().back().request, QByteArray::fromHex("01 06 08 3A AA 00 D5 07"));
    EXPECT_TRUE(units.Units().empty());
    EXPECT_FALSE(unit->ReadAndWait(reg::UnitName));
    EXPECT_EQ(OpenOffline()->Map()[reg::UnitName].AsString(), "North Well");
}

TEST_F(Connecting, TwoUnitsShareALineOnlyWithMultiAndAnOfflineCloseDisturbsNeither)
{
    remote.AddUnit(2);
    const int second = AddUnit({.description = "Pump 2", .portNum = 0, .slaveId = 2});
    const auto first = Connect();
    EXPECT_FALSE(units.OpenUnit(second, OpenReason::Operator));
    EXPECT_THAT(BoxTexts(), ElementsAre("Cannot connect to 'Pump 2' because Comm 1 is already in use."));

    SetUpPort(0, [](TPortSettings& port) { port.multi = true; });
    units.CloseUnit(units.OpenUnit(second, OpenReason::Offline), OpenReason::Offline);
    EXPECT_EQ(lines.SessionCount(0), 1);
    const auto other = Connect(second);
    units.CloseUnit(first->Entry(), OpenReason::Operator);
    EXPECT_TRUE(other->ReadAndWait(reg::SlaveAddress));
    EXPECT_EQ(other->Map()[reg::SlaveAddress].AsInteger(), 2);
}

TEST_F(Connecting, AConnectInsideAnotherOnesWaitLeavesItItsReply)
{
    const rig::TSimulatedUnit far({.com = 2, .slave = 7});
    SetUpPort(1);
    const int second = AddUnit({.description = "Pump 2", .portNum = 1, .slaveId = 7});
    OnLogged("Trying to open", [&] { EXPECT_TRUE(units.OpenUnit(second, OpenReason::Client)); });
    EXPECT_TRUE(units.OpenUnit(unitNumber, OpenReason::Client));
    EXPECT_EQ(remote.CountFrames({.function = rig::ReportSlaveId}), 1);
}

TEST_F(Connecting, RefusalsNameTheirReasonAndLeaveNothingOpen)
{
    Settings().ports[2].type = PortType::PhoneModem;
    const std::pair<int, QString> cases[] = {{1, "Cannot connect to 'X' because Comm 2 is disabled."},
                                             {2, "Cannot connect 'X', modem on Comm 3 is in disabled."},
                                             {7, "Cannot connect to 'X' because Comm 8 does not exist."},
                                             {AnyModemPort, "There are no free modems to use to connect 'X'"},
                                             {0, "Unit on Comm 1 is a Halvern 5000, not a Halvern 7000."}};
    remote.SetIdentity(111, 1);
    dialogs.SetSpeed(10);
    for (const auto& [port, text] : cases) {
        const int number = AddUnit({.description = "X", .portNum = port, .slaveId = 1});
        EXPECT_FALSE(units.OpenUnit(number, OpenReason::Operator));
        EXPECT_EQ(BoxTexts().value(BoxTexts().size() - 1), text);
        units.CloseUnit(units.OpenUnit(number, OpenReason::Offline), OpenReason::Offline);
        EXPECT_TRUE(units.Units().empty());
    }
    EXPECT_EQ(lines.SessionCount(0), 0);
}

TEST_F(Connecting, ANewUnitGetsItsAddressNameAndClock)
{
    rig::TSimulatedUnit fresh({.com = 2, .slave = rig::NewUnitAddress});
    SetUpPort(1, Impatient);
    const auto unit = Connect(AddUnit({.description = "Tower", .phoneNum = "555-0100", .portNum = 1, .slaveId = 9}));
    EXPECT_TRUE(unit->IdentityWritten());
    EXPECT_EQ(fresh.Byte(rig::at::SlaveAddress), 9);
    EXPECT_EQ(fresh.Text(rig::at::UnitId, rig::at::UnitIdSize), "555-0100");
    EXPECT_EQ(fresh.Text(rig::at::UnitName, rig::at::NameSize), "Tower");
    // The test clock starts on 2024-03-05 at noon.
    EXPECT_NEAR(fresh.Long(rig::at::RealTimeClock), 826'027'200, 600);
}

TEST_F(Connecting, TheOperatorCanAdoptTheAddressOfWhoeverAnswers)
{
    SetUpPort(0, Impatient);
    const int number = AddUnit({.description = "Lost", .portNum = 0, .slaveId = 4});
    recorder.answer = BoxResult::Yes;
    ASSERT_TRUE(units.OpenUnit(number, OpenReason::Operator));
    EXPECT_EQ(database.FindUnit(number)->slaveId, 1);
}

TEST_F(Connecting, AWrongPasswordThenTheRightOneAndADroppedLogonIsRenewed)
{
    remote.AddUser(3, "ann", "secret", 2);
    dialogs.logons = {{"ann", "guess"}, {"ann", "secret"}};
    const auto unit = Connect();
    EXPECT_THAT(dialogs.outcomes, ElementsAre("Access Denied", "Operator access granted."));
    EXPECT_EQ(unit->AccessCode(), Access::Operator);
    EXPECT_EQ(database.FindUnit(unitNumber)->lastUser, "ann");

    remote.DropLogon();
    unit->Map()[reg::UnitName].QueueRead();
    EXPECT_TRUE(WaitFor([&] { return remote.AccessLevel() == 2; }));
}

TEST_F(Connecting, AWriteRefusedBeforeTheConnectEndsIsSentOnceTheNewLogonHasTakenAndTheUnitIsOnline)
{
    remote.AddUser(3, "ann", "secret", 2);
    dialogs.logons = {{"ann", "secret"}};
    int renewals = 0;
    TMessageWindow listener{[&](const Message& message) { renewals += message.number == WM_LOGON_RENEWED; }};
    dialogs.afterLogon = [&] {
        // The unit drops the logon as the write arrives; the port's new logon takes while the unit still connects.
        const auto unit = SessionOf(units.FindOpenUnit(unitNumber));
        ASSERT_EQ(unit->State(), UnitState::Connecting);
        unit->Map().AddReadListener(listener.Handle());
        remote.DropLogonAt(rig::at::CVariable(1));
        unit->Map()[unit->Map().UafList()[IndexOf("C,1,0")].ValueRegister].SetFloat(7);
        ASSERT_TRUE(WaitFor([&] { return renewals == 1; }));
        test::PumpEvents();
    };
    const auto unit = Connect();
    ASSERT_EQ(renewals, 1);
    EXPECT_TRUE(WaitFor([&] { return remote.Float(rig::at::CVariable(1)) == 7; }));
    const std::vector<rig::Frame> writes =
        remote.Frames({.function = rig::WriteRegisters, .address = rig::at::CVariable(1)});
    ASSERT_EQ(writes.size(), 2U);
    EXPECT_TRUE(writes.front().WasRefused());
    EXPECT_FALSE(unit->Map()[unit->Map().UafList()[IndexOf("C,1,0")].ValueRegister].WritePending());
}

/// Connected unattended with passwords off, to a unit where they are then switched on, so that the map still has
/// them off and nobody is logged on; an update is made, and the unit refuses it.
class UnattendedLogon : public SessionTest {
protected:
    std::shared_ptr<TOnlineUnit> ConnectAndSwitchOn(const QString& password)
    {
        remote.AddUser(3, "ann", "secret", 2);
        remote.SetByte(rig::at::PasswordsEnabled, 0);
        auto unit = SessionOf(units.OpenUnit(unitNumber, OpenReason::Unattended, {"ann", password}));
        if (!unit)
            return unit;
        remote.SetByte(rig::at::PasswordsEnabled, 1);
        TTelvoMap& map = unit->Map();
        map[reg::VoiceReps].SetInteger(9);
        if (WaitFor([&] { return map[reg::PasswordsEnabled].AsBoolean(); }))
            map[reg::UnitName].QueueRead();
        return unit;
    }

    int Logons() const { return remote.CountFrames({.function = rig::WriteRegisters, .address = rig::at::UserName}); }
};

TEST_F(UnattendedLogon, LogsOnWithTheLogonOfItsConnectAndSendsWhatWasRefused)
{
    const auto unit = ConnectAndSwitchOn("secret");
    ASSERT_TRUE(unit);
    TTelvoMap& map = unit->Map();
    ASSERT_TRUE(WaitFor([&] { return !map[reg::VoiceReps].WritePending(); }));
    EXPECT_EQ(remote.Byte(RegisterLayout()[reg::VoiceReps].address), 9);
    EXPECT_EQ(remote.AccessLevel(), 2);
    EXPECT_EQ(unit->AccessCode(), Access::Operator);
    EXPECT_THAT(dialogs.outcomes, ElementsAre("Operator access granted."));
    EXPECT_THAT(BoxTexts(), testing::IsEmpty());
}

TEST_F(UnattendedLogon, WhoseLogonIsRefusedIsToldOnceInABoxThatGoesByItself)
{
    const auto unit = ConnectAndSwitchOn("guess");
    ASSERT_TRUE(unit);
    ASSERT_TRUE(WaitFor([this] { return !recorder.boxes.empty(); }));
    EXPECT_THAT(recorder.boxes,
                ElementsAre(MessageBoxRequest{.text = "'Pump 1' refuses every request until a user logs on. 1 updates "
                                                      "were not sent: they stay pending.",
                                              .timeout = std::chrono::seconds(5),
                                              .buttons = BoxButton::Ok,
                                              .type = BoxType::Error}));
    EXPECT_TRUE(unit->Map()[reg::VoiceReps].WritePending());
    // Further refusals try nothing more.
    const int logons = Logons();
    unit->Map()[reg::DialMethod].QueueRead();
    ASSERT_TRUE(WaitFor([&] { return !unit->Map()[reg::DialMethod].ReadQueued(); }));
    EXPECT_EQ(Logons(), logons);
    EXPECT_THAT(recorder.boxes, testing::SizeIs(1));
}

TEST_F(Connecting, TryingAnywayWithoutACacheDoesNotSkipTheLogon)
{
    remote.AddUser(0, "ann", "secret", 1);
    remote.Inject({.kind = rig::Fault::Drop, .count = rig::Fault::Always, .address = rig::at::PasswordsEnabled});
    // In full duplex the unanswered read would be repeated for good, ahead of the logon.
    SetUpPort(0, [](TPortSettings& port) {
        Impatient(port);
        port.asynchronous = false;
    });
    // This leaves a cache of zeros, which is as good as none.
    units.CloseUnit(OpenOffline()->Entry(), OpenReason::Offline);
    recorder.answer = BoxResult::Yes;
    dialogs.logons = {{"ann", "secret"}};
    const auto unit = SessionOf(units.OpenUnit(unitNumber, OpenReason::Operator));
    ASSERT_TRUE(unit);
    EXPECT_THAT(BoxTexts(), ElementsAre("Unable to initiate unit logon. Try anyway?"));
    EXPECT_EQ(unit->AccessCode(), Access::StatusOnly);
}

TEST_F(Connecting, ALineThatDiesDuringSeedingIsGivenBackAndTheOldCacheKept)
{
    const QString cache = database.FindUnit(unitNumber)->dir + "/7000.dat";
    test::WriteFile(cache, "of another size");
    units.CloseUnit(OpenOffline()->Entry(), OpenReason::Offline);
    EXPECT_EQ(test::ReadFile(cache), "of another size");

    SetUpPort(0, Impatient);
    remote.Inject({.kind = rig::Fault::Drop, .skip = 50, .count = rig::Fault::Always});
    const POnlineUnit unit = units.OpenUnit(unitNumber, OpenReason::Operator);
    ASSERT_TRUE(unit);
    remote.WaitForFrames(60);
    units.CloseUnit(unit, OpenReason::Operator);
    EXPECT_EQ(lines.SessionCount(0), 0);
    EXPECT_GT(CountLogged("Could not logout of 'Pump 1'"), 0);
    EXPECT_EQ(test::ReadFile(cache), "of another size");
}

TEST_F(Connecting, ACacheThatCannotBeSavedIsLoggedAsSuch)
{
    const auto unit = Connect();
    const QString cache = database.FindUnit(unitNumber)->dir + "/7000.dat";
    ASSERT_TRUE(QDir().mkpath(cache));
    units.CloseUnit(unit->Entry(), OpenReason::Operator);
    EXPECT_EQ(CountLogged("Register data not saved to '" + cache + "': "), 1)
        << recorder.lines.join('\n').toStdString();
    EXPECT_EQ(CountLogged("Register data saved"), 0);
}

TEST_F(Connecting, AMissingDirectoryIsMadeAgain)
{
    ASSERT_TRUE(QDir(database.FindUnit(unitNumber)->dir).removeRecursively());
    units.CloseUnit(OpenOffline()->Entry(), OpenReason::Offline);
    const QString dir = database.FindUnit(unitNumber)->dir;
    EXPECT_TRUE(dir.endsWith(QString("/%1_Pump1").arg(unitNumber))) << dir.toStdString();
    EXPECT_TRUE(QFile::exists(dir + "/7000.dat"));
}

TEST_F(Connecting, ShutdownInsideAConnectUnwindsIt)
{
    remote.SetSilent();
    OnLogged("Trying to open", [this] {
        SetShuttingDown(true);
        units.DisconnectAllUnits();
        lines.StopPolling();
        lines.ClosePorts();
    });
    EXPECT_FALSE(units.OpenUnit(unitNumber, OpenReason::Operator));
    EXPECT_TRUE(units.Units().empty());
    const QStringList closing = recorder.lines.filter("Closing Port ");
    EXPECT_THAT(closing, ElementsAre("Closing Port 4...", "Closing Port 3...", "Closing Port 2...", "Closing Port 1...",
                                     "Closing Port 0..."));
    EXPECT_EQ(CountLogged("terminated!"), 0);
}

TEST_F(Connecting, ClosingAllLogsEachLineOutLastOpenedFirstWithThePortsSideBySide)
{
    const auto logouts = [](const rig::TSimulatedUnit& line) {
        std::vector<int> slaves;
        for (const rig::Frame& frame : line.Frames({.function = rig::WriteRegister, .address = 0x083A}))
            slaves.push_back(frame.Slave());
        return slaves;
    };
    remote.AddUnit(2);
    rig::TSimulatedUnit far({.com = 2, .slave = 7});
    far.AddUnit(8);
    SetUpPort(0, [](TPortSettings& port) { port.multi = true; });
    SetUpPort(1, [](TPortSettings& port) { port.multi = true; });
    const int opened[] = {unitNumber, AddUnit({.description = "Pump 7", .portNum = 1, .slaveId = 7}),
                          AddUnit({.description = "Pump 2", .portNum = 0, .slaveId = 2}),
                          AddUnit({.description = "Pump 8", .portNum = 1, .slaveId = 8})};
    for (const int unit : opened)
        ASSERT_TRUE(units.OpenUnit(unit, OpenReason::Client));
    remote.ClearFrames();
    far.ClearFrames();

    QStringList shown;
    units.DisconnectAllUnits([&](const QString& text) { shown << text; });
    EXPECT_TRUE(units.Units().empty());
    EXPECT_THAT(logouts(remote), ElementsAre(2, 1));
    EXPECT_THAT(logouts(far), ElementsAre(8, 7));
    EXPECT_TRUE(shown.contains("Disconnecting 'Pump 2' on Comm 1, 'Pump 8' on Comm 2..."))
        << shown.join('\n').toStdString();
    EXPECT_EQ(shown.back(), "");
    EXPECT_EQ(CountLogged("' disconnected."), 4);
}

TEST_F(Connecting, ALogoutKeepsItsRetriesWhileAUnitOnAnotherPortBeginsToClose)
{
    rig::TSimulatedUnit far({.com = 2, .slave = 7});
    SetUpPort(1);
    ASSERT_TRUE(units.OpenUnit(unitNumber, OpenReason::Client));
    ASSERT_TRUE(units.OpenUnit(AddUnit({.description = "Pump 7", .portNum = 1, .slaveId = 7}), OpenReason::Client));
    remote.SetSilent();
    // The other unit's first steps take long, while 'Pump 1' waits for its logout on its own line.
    OnLogged("'Pump 7' register polling stopped.", [this] { clock.Advance(10s); });

    units.DisconnectAllUnits();
    EXPECT_TRUE(units.Units().empty());
    EXPECT_EQ(CountLogged("Could not logout of 'Pump 1', disconnecting anyway..."), 3)
        << recorder.lines.join('\n').toStdString();
    EXPECT_EQ(CountLogged("Could not cleanly disconnect: 'Pump 1'!"), 1);
    EXPECT_EQ(CountLogged("'Pump 7' disconnected."), 1);
}

class Telephone : public SessionTest {
protected:
    Telephone()
    {
        // The modem lives in real time.
        dialogs.progressSpeed = 2;
        SetUpPort(1, [](TPortSettings& port) {
            port.type = PortType::PhoneModem;
            port.autoAnswer = true;
            port.dialRetryWait = 1s;
        });
        lines.InitializeModems();
    }

    rig::TSimulatedModem modem{2};
};

TEST_F(Telephone, DialsAgainAfterBusyAndArmsTheModemAfterTheCall)
{
    modem.AddNumber("5550100", remote.Path());
    modem.ScriptDials({"BUSY"});
    const int number = AddUnit({.description = "Far", .phoneNum = "555-0100", .portNum = AnyModemPort, .slaveId = 1});
    const auto unit = Connect(number);
    EXPECT_EQ(modem.Dialled().size(), 2);
    EXPECT_EQ(unit->PortIndex(), 1);
    EXPECT_FALSE(Settings().ports[1].armed);

    units.CloseUnit(unit->Entry(), OpenReason::Operator);
    EXPECT_TRUE(WaitFor([&] { return !modem.IsOffHook(); }));
    EXPECT_TRUE(lines.Modem(1).IsArmed());
    EXPECT_EQ(database.FindUnit(number)->portNum, AnyModemPort);
}

// The port has sent the logout, which goes unanswered, and has found the carrier still there; the call goes after
// that, and the port marks the unit's entry. The disconnect ends as soon as the port has done with its try, without
// more logouts on a line that has gone.
TEST_F(Telephone, ACallLostWhileTheUnitIsLoggedOutEndsTheDisconnectWithoutMoreLogouts)
{
    modem.AddNumber("5550100", remote.Path());
    const int number = AddUnit({.description = "Far", .phoneNum = "555-0100", .portNum = AnyModemPort, .slaveId = 1});
    const auto unit = Connect(number);
    remote.Inject({.kind = rig::Fault::Drop, .count = rig::Fault::Always, .address = rig::at::Command});
    Timer lookout(10ms, [&] {
        if (remote.CountFrames({.address = rig::at::Command}) > 0) {
            unit->Entry()->SetCallEnded(true);
            lookout.Stop();
        }
    });
    lookout.Start();

    units.CloseUnit(unit->Entry(), OpenReason::Operator);
    EXPECT_EQ(CountLogged("'Far' disconnected."), 1);
    EXPECT_EQ(CountLogged("Could not logout"), 0);
    EXPECT_EQ(CountLogged("cleanly disconnect"), 0);
    EXPECT_EQ(remote.CountFrames({.address = rig::at::Command}), 1);
}

TEST_F(Telephone, ACallerLogsOnAndIsIdentified)
{
    remote.SetText(rig::at::UnitName, rig::at::NameSize, "Pump 1");
    remote.AddUser(0, "ann", "secret", 4);
    modem.RingIn(remote.Path());
    ASSERT_TRUE(WaitFor([&] { return lines.Modem(1).IsConnected(); }));
    Settings().ports[1].armed = false;

    lines.BeginIncomingCall(1);
    const auto caller =
        SessionOf(units.OpenUnit(UnidentifiedCaller, OpenReason::Unattended, {"@Report", "@FetchLogs"}, 1));
    ASSERT_TRUE(caller);
    EXPECT_TRUE(caller->IdentifyCaller());
    EXPECT_EQ(caller->UnitNumber(), unitNumber);
    EXPECT_FALSE(caller->Map().Seeded());
    units.CloseUnit(caller->Entry(), OpenReason::Unattended);
    lines.EndIncomingCall(1);
    EXPECT_EQ(lines.SessionCount(1), 0);
    EXPECT_TRUE(lines.Modem(1).IsArmed());
}

TEST_F(Telephone, ThePortIsLentToDialUpNetworkingAndTakenBack)
{
    Settings().internet = {.rasPort = 1, .connectType = ConnectType::PhoneBook};
    lines.RasDisablePort();
    EXPECT_FALSE(lines.Port(1).PortOpen());
    EXPECT_TRUE(lines.RasEnablePort());
    EXPECT_TRUE(lines.Port(1).PortOpen() && lines.Modem(1).IsArmed());
}

} // namespace
} // namespace telvo::manager
