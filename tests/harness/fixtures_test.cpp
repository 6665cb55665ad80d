#include "platform/core/result.h"
#include "tests/manager/fixtures/program/manager_program.h"
#include "tests/manager/fixtures/session/manager_fixture.h"
#include "tests/rig/unit/model/addresses.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

TEST(Fixtures, PutTheUnitUnderItsNumberAndNameAtItsSlaveAndPort)
{
    {
        TManagerFixture station({.number = 12, .description = "North Well", .slave = 7, .portIndex = 1});
        EXPECT_EQ(station.unitNumber, 12);
        const auto unit = station.Connect();
        EXPECT_EQ(unit->UnitNumber(), 12);
        EXPECT_GT(station.remote.CountFrames(), 0);
        EXPECT_EQ(station.database.FindUnit(12)->description, "North Well");
        // The lowest free number is still 0, as the unit list gives it.
        EXPECT_EQ(station.AddUnit({.description = "Pump 2", .slaveId = 2}), 0);
        EXPECT_THROW(station.AddUnit({.description = "Pump 3", .slaveId = 3}, 12), Exception);
    }

    const TSite site({.number = 5, .name = "South Well", .slave = 3, .port = {.portIndex = 2}});
    EXPECT_EQ(site.row.number, 5);
    EXPECT_EQ(site.row.slaveId, 3);
    EXPECT_EQ(site.row.portNum, 2);
    EXPECT_EQ(site.unit.Text(rig::at::UnitName, rig::at::NameSize), "South Well");
    EXPECT_EQ(Setting("Comm3", "Enabled"), "1");
    EXPECT_THROW(EnterUnit({.description = "Again"}, 5), Exception);
}

} // namespace
} // namespace telvo::test
