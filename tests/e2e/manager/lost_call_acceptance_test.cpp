#include "tests/manager/fixtures/program/manager_program.h"
#include "tests/rig/line/pseudo_terminal.h"
#include "tests/rig/modem/simulated_modem.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

using namespace std::chrono_literals;
using manager::PortType;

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
    modem.AddNumber("5551234", unit.Path());
    EnablePort({.type = PortType::PhoneModem,
                .packetTimeout = 300ms,
                .packetRetries = 1,
                .retryTimeout = 100ms,
                .burstRate = 250,
                .dialRetryWait = 1s});
    const UnitRow row = EnterUnit({"Unit 1", "555-1234", AnyModemPort, 1});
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

} // namespace
} // namespace telvo::test
