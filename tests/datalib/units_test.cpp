#include "common/schemas/unit_schema.h"
#include "datalib/telvo_lib.h"
#include "tests/gui/driver.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

const std::vector<NamedUnit> Units{{3, "West Well"}, {7, "east tank"}, {12, "North Pump"}};

void CreateUnitTable(const QString& path)
{
    QDir().mkpath(QFileInfo(HomePath(path)).path());
    TTable table = *TTable::Create(HomePath(path), UnitTableSchema());
    for (const NamedUnit& unit : Units)
        table.Insert(ValuesOf({.number = unit.number, .description = unit.name})).OrThrow();
}

TEST(UnitNames, TheTableIsNeverCreatedButFoundOnceItExists)
{
    OpenDB();
    EXPECT_EQ(GetUnitName(12), "Unit Not Found");
    EXPECT_THROW(GetUnitNames(), Exception);
    EXPECT_FALSE(Exists("DB"));

    CreateUnitTable("DB/units.db");
    EXPECT_EQ(GetUnitNames(), Units);
    EXPECT_EQ(GetUnitName(12), "North Pump");
    EXPECT_EQ(GetUnitName(4), "Unit Not Found");
}

TEST(UnitNames, CloseDBLetsGoOfTheTableThatTheSettingsName)
{
    SetSettings("Database", {{"Location", "Tables\\"}});
    CreateUnitTable("Tables/units.db");
    const auto isFree = [] { return bool(TTable::Open(HomePath("Tables/units.db"), TableAccess::Exclusive)); };
    OpenDB();
    EXPECT_FALSE(isFree());

    CloseDB();
    EXPECT_EQ(GetUnitName(12), "Unit Not Found");
    EXPECT_THROW(GetUnitNames(), Exception);
    EXPECT_TRUE(isFree());

    OpenDB();
    EXPECT_EQ(GetUnitName(12), "North Pump");
}

TEST(UnitChooser, SortsByNameAndGivesTheUnitsNumber)
{
    CreateUnitTable("DB/units.db");
    TGui gui;
    gui.When("Select Telvo 7000", [](const TControl& chooser) {
        EXPECT_EQ(chooser["cboUnits"].Items(), QStringList({"east tank", "North Pump", "West Well"}));
        EXPECT_EQ(chooser["cboUnits"].Text(), "");
        chooser["cboUnits"].Pick("North Pump");
        chooser.Screenshot("select_unit");
        chooser["OK"].Click();
    });
    EXPECT_EQ(SelectUnit(-1), 12);

    for (const auto& [position, button, unit] : {std::tuple{2, "OK", 3}, {2, "Cancel", -1}, {3, "OK", -1}}) {
        gui.Answer("Select Telvo 7000", button);
        EXPECT_EQ(SelectUnit(position), unit) << position << button;
    }
}

} // namespace
} // namespace telvo::test
