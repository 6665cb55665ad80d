#include "tests/manager/fixtures/program/manager_program.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

/// Where the unit's "Run Diagnostic" register lies: 170 there ends its session.
constexpr int RunDiagnostic = 0x083A;
constexpr char LogoutCommand = static_cast<char>(170);

std::vector<int> LoggedOut(const rig::TSimulatedUnit& line)
{
    std::vector<int> slaves;
    for (const rig::Frame& frame : line.Frames({.address = RunDiagnostic})) {
        if (frame.Data().startsWith(LogoutCommand))
            slaves.push_back(frame.Slave());
    }
    return slaves;
}

// The real manager with four units on one line, three of them with their unit windows open, ended by SIGTERM. Each
// window is another chance for the fault: the windows were closed in no set order, and a unit window's close logged
// its unit out at once.
TEST(AcceptanceEndSignal, LogsTheUnitsOutFromTheLastOpenedToTheFirstAsExitDoes)
{
    TSite site({.multi = true});
    for (const int slave : {2, 3, 4}) {
        site.unit.AddUnit(slave).SetText(rig::at::UnitName, rig::at::NameSize, QString("Unit %1").arg(slave));
        EnterUnit({QString("Unit %1").arg(slave), {}, 0, slave});
    }
    TManagerProgram manager;
    manager.Connect("Unit 1");
    manager.Connect("Unit 2");
    manager.Connect("Unit 3");
    TClientProgram client(EnteredUnits().at(3).number);
    client.Subscribe("C,0,0");
    manager.WaitForOpenUnits({"Unit 1", "Unit 2", "Unit 3", "Unit 4"});

    EXPECT_EQ(manager.Process().Terminate(), 0);
    EXPECT_THAT(LoggedOut(site.unit), testing::ElementsAre(4, 3, 2, 1));
}

} // namespace
} // namespace telvo::test
