#include "manager/base/core/unit_database.h"
#include "manager/base/core/unit_ini.h"
#include "tests/manager/base/recorder/recorder.h"
#include "tests/support/files.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

namespace telvo::manager {
namespace {

using testing::ElementsAre;

class UnitDatabase : public testing::Test {
protected:
    /// A table with fewer, other and differently typed fields.
    TTable OutdatedTable(const QString& slaveId)
    {
        using enum FieldType;
        const TableSchema schema{
            .fields = {{"Description", Text, 40}, {"UnitDBIndex", Integer}, {"SlaveID", Text, 8}, {"Gone", Integer}},
            .key = {"UnitDBIndex"}};
        TTable table = TTable::Create(path, schema).Value();
        table.Insert({{"UnitDBIndex", 4}, {"Description", "Well"}, {"SlaveID", slaveId}}).OrThrow();
        return table;
    }

    test::TOperatorRecorder seen;
    const QString path = test::HomePath("units.db");
    TdmUnitDB units;
};

TEST_F(UnitDatabase, ANewUnitGetsTheLowestFreeNumberAndADirectoryOfItsOwn)
{
    EXPECT_FALSE(units.AddUnit({"Too early"}));
    ASSERT_TRUE(units.SetupUnitDatabase(path));
    for (int number = 0; number < 3; ++number)
        EXPECT_EQ(*units.AddUnit({"Unit"}), number);
    ASSERT_TRUE(units.DeleteUnit(1));

    EXPECT_EQ(*units.UpdateUnit(77, {"Tank", "555", 2, 9}), 1);
    ASSERT_TRUE(units.SetupUnitDatabase(path));
    EXPECT_EQ(units.FindUnit(1), (UnitRow{1, 9, 2, "Tank", "555", {}, {}, test::HomePath("1_0")}));
    EXPECT_THAT(test::ListFolder(), ElementsAre("0", "1", "1_0", "2", "units.db"));
    EXPECT_EQ(TdmUnitDB::CreateUnitDir(test::HomePath("missing/5")), UnknownUnitDir);
}

TEST_F(UnitDatabase, AnEditKeepsTheDirectoryAndTheLastLogon)
{
    ASSERT_TRUE(units.SetupUnitDatabase(path));
    ASSERT_TRUE(units.AddUnit({"Old", "1", 0, 1}));
    const DateTime login(2024, 3, 5);
    ASSERT_TRUE(units.ChangeUnit(0, {{unit_field::LastUser, "ann"}, {unit_field::LastLogin, login}}));
    EXPECT_FALSE(units.ChangeUnit(1, {{unit_field::LastUser, "bob"}}));

    EXPECT_EQ(*units.UpdateUnit(0, {"New", "2", AnyModemPort, 7}), 0);
    EXPECT_THAT(*units.Units(), ElementsAre(UnitRow{0, 7, 99, "New", "2", "ann", login, test::HomePath("0")}));
}

TEST_F(UnitDatabase, AnOutdatedTableIsRebuiltOnceOthersHaveLetGo)
{
    std::optional<TTable> other = OutdatedTable("12");
    EXPECT_EQ(units.SetupUnitDatabase(path).Message(), "T7000 Database Setup Error.");
    ASSERT_TRUE(test::WaitFor([&] { return !seen.boxes.empty(); }));
    EXPECT_TRUE(seen.boxes[0].text.startsWith("Cannot rebuild unit database."));

    QObject::connect(&units, &TdmUnitDB::RebuildStarting, [&] { other.reset(); });
    QObject::connect(&units, &TdmUnitDB::RebuildEnded, [&] { other = TTable::Open(path).Value(); });
    ASSERT_TRUE(units.SetupUnitDatabase(path));
    EXPECT_EQ(other->Fields(), UnitTableSchema().fields);
    EXPECT_THAT(*units.Units(), ElementsAre(UnitRow{.number = 4, .slaveId = 12, .description = "Well"}));
    EXPECT_THAT(test::ListFolder(), ElementsAre("units.db", "unitsOld.db"));
    EXPECT_EQ(*TTable::Open(test::HomePath("unitsOld.db"))->Count(), 1);
}

TEST_F(UnitDatabase, WhatCannotBeRebuiltStaysAsItWas)
{
    OutdatedTable("twelve");
    for (const QByteArray& content : {test::ReadFile(path), QByteArray(4096, 'x')}) {
        test::WriteFile(path, content);
        EXPECT_FALSE(units.SetupUnitDatabase(path));
        EXPECT_TRUE(test::ReadFile(path) == content);
        EXPECT_THAT(test::ListFolder(), ElementsAre("units.db"));
    }
}

} // namespace
} // namespace telvo::manager
