#include "tests/manager/fixtures/program/manager_program.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

/// Where the unit's "Run Diagnostic" register lies: 170 there ends its session.
constexpr int RunDiagnostic = 0x083A;
constexpr char LogoutCommand = static_cast<char>(170);
constexpr std::chrono::minutes SeedPatience{2};

std::vector<int> LoggedOut(const rig::TSimulatedUnit& line)
{
    std::vector<int> slaves;
    for (const rig::Frame& frame : line.Frames({.address = RunDiagnostic})) {
        if (frame.Data().startsWith(LogoutCommand))
            slaves.push_back(frame.Slave());
    }
    return slaves;
}

// The real manager with five units on one line, ended by SIGTERM. Three have unit windows and two have clients; the
// windows are not opened in the order of the units' numbers, and the clients' units come between them. A unit
// window's close logs its unit out at once, so a window closed ahead of the main window, whose close is File > Exit,
// logs its unit out out of turn. That the ending window is closed first, whatever order Qt keeps the windows in, is
// shown with the sample program; this shows the units' logouts as the unit sees them, with the manager's main window
// named as that window.
TEST(AcceptanceEndSignal, LogsTheUnitsOutFromTheLastOpenedToTheFirstAsExitDoes)
{
    TSite site({.multi = true, .baudRate = 115200});
    for (const int slave : {2, 3, 4, 5}) {
        site.unit.AddUnit(slave).SetText(rig::at::UnitName, rig::at::NameSize, QString("Unit %1").arg(slave));
        EnterUnit({QString("Unit %1").arg(slave), {}, 0, slave});
    }
    const auto number = [](int slave) { return EnteredUnits().at(slave - 1).number; };

    TManagerProgram manager;
    // A unit window first opened waits, over the main window, until its registers are read: the operator waits too.
    // Reading them all takes the line some seconds at this speed, and longer while another unit shares it.
    const auto connectAndVerify = [&](const QString& unit) {
        manager.Connect(unit);
        manager.WaitForLog("'" + unit + "' register verification completed.", 1, SeedPatience);
    };
    connectAndVerify("Unit 3");
    TClientProgram five(number(5));
    five.Subscribe("C,0,0");
    connectAndVerify("Unit 1");
    connectAndVerify("Unit 2");
    TClientProgram four(number(4));
    four.Subscribe("C,0,0");
    manager.WaitForOpenUnits({"Unit 3", "Unit 5", "Unit 1", "Unit 2", "Unit 4"});

    EXPECT_EQ(manager.Process().Terminate(), 0);
    EXPECT_THAT(LoggedOut(site.unit), testing::ElementsAre(4, 2, 1, 5, 3));
}

} // namespace
} // namespace telvo::test
