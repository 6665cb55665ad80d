#include "tests/manager/fixtures/program/manager_program.h"
#include "tests/rig/line/pseudo_terminal.h"
#include "tests/rig/modem/simulated_modem.h"

#include <gmock/gmock.h>

#include <optional>

namespace telvo::test {
namespace {

using namespace std::chrono_literals;
using manager::PortType;

// A unit that the manager reaches by dialling it through the modem, with the line's own packet timings.
UnitRow EnterDialledUnit(rig::TSimulatedModem& modem, const rig::TSimulatedUnit& unit,
                         std::chrono::milliseconds packetTimeout, int packetRetries)
{
    modem.AddNumber("5551234", unit.Path());
    EnablePort({.type = PortType::PhoneModem,
                .packetTimeout = packetTimeout,
                .packetRetries = packetRetries,
                .retryTimeout = 100ms,
                .burstRate = 250,
                .dialRetryWait = 1s});
    return EnterUnit({"Unit 1", "555-1234", AnyModemPort, 1});
}

// The real manager calls a unit for a client, and the call's carrier drops.
TEST(AcceptanceLostCall, EndsTheSessionTellsTheClientAndTheNextSubscriptionDialsAgain)
{
    rig::TSimulatedUnit unit({.com = 0});
    rig::TSimulatedModem modem(1);
    modem.AddNumber("5551234", unit.Path());
    EnablePort({.type = PortType::PhoneModem, .burstRate = 250, .dialRetryWait = 1s});
    const UnitRow row = EnterUnit({"Unit 1", "555-1234", AnyModemPort, 1});
    // As on a serial port, the manager sees the modem's carrier.
    TManagerProgram manager({.environment = rig::LineShimEnvironment()});
    TClientProgram client(row.number);
    client.Subscribe("C,0,0");
    unit.SetFloat(rig::at::CVariable(0), 3);
    client.WaitForReading("C,0,0", "3 0");

    modem.DropCarrier();
    // Aborted, as when a connect fails.
    EXPECT_THAT(client.Ask("next status " + QString::number(row.number)).toStdString(), testing::EndsWith(" 2"));
    manager.Main()["lblState"].WaitForText("Offline");
    TManagerProgram::WaitForLog("The call to 'Unit 1' has ended.");

    client.Subscribe("C,0,0");
    unit.SetFloat(rig::at::CVariable(0), 4);
    client.WaitForReading("C,0,0", "4 0");
    EXPECT_EQ(modem.Dialled().size(), 2);
    EXPECT_EQ(manager.Exit(), 0);
}

// The call's carrier drops while the unit, which does not answer, is being identified: while its own address is
// asked, or the factory's, as for a new unit.
class AcceptanceLostCallInIdentification : public testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Probes, AcceptanceLostCallInIdentification, testing::Values(1, rig::NewUnitAddress));

TEST_P(AcceptanceLostCallInIdentification, EndsTheConnectAndSaysSoNotBlamingTheUnit)
{
    rig::TSimulatedUnit unit({.com = 0});
    rig::TSimulatedModem modem(1);
    const UnitRow row = EnterDialledUnit(modem, unit, 300ms, 1);
    TManagerProgram manager({.environment = rig::LineShimEnvironment()});
    TClientProgram client(row.number);
    unit.SetSilent();
    client.Ask("events");
    client.Do("add", "C,0,0");
    unit.WaitForFrames(1, {.slave = GetParam(), .function = rig::ReportSlaveId});

    modem.DropCarrier();
    EXPECT_THAT(client.Ask("next status " + QString::number(row.number)).toStdString(), testing::EndsWith(" 2"));
    const QString ended = "The call to 'Unit 1' ended while it was being connected.";
    TManagerProgram::WaitForLog(ended);
    for (const char* blame : {"not a Halvern", "Could not get Unit ID", "aborted by user"})
        EXPECT_THAT(TManagerProgram::Log().toStdString(), testing::Not(testing::HasSubstr(blame)));

    unit.SetSilent(false);
    client.Do("remove", "C,0,0");
    client.Subscribe("C,0,0");
    EXPECT_EQ(TManagerProgram::Log().count(ended), 1);
    EXPECT_EQ(modem.Dialled().size(), 2);
    EXPECT_EQ(manager.Exit(), 0);
}

// A unit calls, and the call's carrier drops before the caller is known: while the unit's ID is asked, while its
// address is read, or before the port has the call at all, as the manager first asks whether it is an e-mail call,
// which then ends the call without opening a connect.
struct CallerStage {
    const char* name;
    /// What the unit does not answer, so that the manager waits there, and the request at which the carrier drops.
    std::optional<rig::Fault> ignored;
    rig::FrameFilter awaited;
    /// The log line that comes first.
    QString reached;
    QString ended;
    bool emailServer = false;
};

void PrintTo(const CallerStage& stage, std::ostream* out)
{
    *out << stage.name;
}

const QString EndedInConnect = "The call to '<Unknown Unit>' ended while it was being connected.";

class AcceptanceLostIncomingCall : public testing::TestWithParam<CallerStage> {};
INSTANTIATE_TEST_SUITE_P(Stages, AcceptanceLostIncomingCall,
                         testing::Values(CallerStage{"Identification",
                                                     rig::Fault{.kind = rig::Fault::Drop, .count = rig::Fault::Always},
                                                     {.function = rig::ReportSlaveId},
                                                     "Handling Incoming Call on comm 1...",
                                                     EndedInConnect},
                                         CallerStage{"ItsAddress",
                                                     rig::Fault{.kind = rig::Fault::Drop,
                                                                .count = rig::Fault::Always,
                                                                .address = rig::at::SlaveAddress},
                                                     {.address = rig::at::SlaveAddress},
                                                     "Connected to '<Unknown Unit>' on comm 1.",
                                                     "The call to '<Unknown Unit>' has ended."},
                                         CallerStage{"BeforeThePortHasIt",
                                                     std::nullopt,
                                                     {},
                                                     "Comm 1: Checking to see if this is an email call...",
                                                     "Comm 1: The call has ended.",
                                                     true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(AcceptanceLostIncomingCall, EndsTheCallSaysSoAndAnswersTheNext)
{
    const CallerStage& stage = GetParam();
    rig::TSimulatedUnit unit({.com = 0});
    rig::TSimulatedModem modem(1);
    // Tries that last, so that the carrier drops while the manager still waits for the unit.
    EnablePort({.type = PortType::PhoneModem,
                .packetTimeout = 1s,
                .packetRetries = 3,
                .retryTimeout = 100ms,
                .burstRate = 250,
                .autoAnswer = true});
    if (stage.emailServer)
        SetSetting("Options", "EmailServer", "1");
    EnterUnit({"Unit 1", "555-1234", 0, 1});
    TManagerProgram manager({.environment = rig::LineShimEnvironment()});
    const QString armed = "Modem on Comm 1 is in Auto Answer mode.";
    TManagerProgram::WaitForLog(armed);
    if (stage.ignored)
        unit.Inject(*stage.ignored);

    modem.RingIn(unit.Path());
    TManagerProgram::WaitForLog(stage.reached);
    if (stage.ignored)
        unit.WaitForFrames(1, stage.awaited);
    modem.DropCarrier();
    TManagerProgram::WaitForLog(stage.ended);
    TManagerProgram::WaitForLog(armed, 2);
    // The unit is not blamed, and nothing is asked of a call that has gone.
    for (const char* blame : {"Could not get Unit ID", "aborted by user", "Could not read unit ID", "Could not logout",
                              "cleanly disconnect", "Switching to modbus mode", "Email Login Unsuccessful"})
        EXPECT_THAT(TManagerProgram::Log().toStdString(), testing::Not(testing::HasSubstr(blame)));
    EXPECT_EQ(TManagerProgram::Log().count(stage.ended), 1);

    unit.ClearFaults();
    modem.RingIn(unit.Path());
    TManagerProgram::WaitForLog("identified as Unit 1");
    TManagerProgram::WaitForLog(armed, 3);
    EXPECT_EQ(manager.Exit(), 0);
}

// The manager hangs up a call that it dialled, and the call's carrier drops while it logs the unit out.
TEST(AcceptanceLostCall, ACallThatEndsWhileTheUnitIsLoggedOutEndsTheDisconnectAtOnce)
{
    rig::TSimulatedUnit unit({.com = 0});
    rig::TSimulatedModem modem(1);
    const UnitRow row = EnterDialledUnit(modem, unit, 1s, 3);
    TManagerProgram manager({.environment = rig::LineShimEnvironment()});
    TClientProgram client(row.number);
    client.Subscribe("C,0,0");
    unit.Inject({.kind = rig::Fault::Drop, .count = rig::Fault::Always, .address = rig::at::Command});

    client.Do("remove", "C,0,0");
    unit.WaitForFrames(1, {.address = rig::at::Command});
    modem.DropCarrier();
    TManagerProgram::WaitForLog("'Unit 1' disconnected.");
    manager.Main()["lblState"].WaitForText("Offline");
    for (const char* blame : {"Could not logout", "cleanly disconnect", "Failed (1)"})
        EXPECT_THAT(TManagerProgram::Log().toStdString(), testing::Not(testing::HasSubstr(blame)));

    unit.ClearFaults();
    client.Subscribe("C,0,0");
    EXPECT_EQ(modem.Dialled().size(), 2);
    EXPECT_EQ(manager.Exit(), 0);
}

} // namespace
} // namespace telvo::test
