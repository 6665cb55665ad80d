#include "common/schemas/data_log_schema.h"
#include "common/schemas/database_location.h"
#include "common/schemas/event_schema.h"
#include "common/schemas/unit_schema.h"
#include "platform/core/file_names.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

const DateTime Noon(2024, 5, 1, 12);

TEST(Schemas, TheUnitTableLiesWhereTheSettingsSay)
{
    const std::pair<QString, QString> cases[] = {
        {"", "DB/units.db"},
        {"Location=" + HomePath("Data\\"), "Data/units.db"},
        {"Location=Data", "Data/units.db"},
        {"Location=Data\nUnitDB=" + HomePath("all.db"), "all.db"},
    };
    for (const auto& [settings, path] : cases) {
        WriteFile("telvo.ini", "[DataBase]\n" + settings.toUtf8());
        EXPECT_EQ(ResolvePath(ReadDatabaseLocation().unitTable), HomePath(path));
    }
}

TEST(Schemas, UnitsAreReadBackByNumber)
{
    TTable table = *TTable::Create(HomePath("units.db"), UnitTableSchema());
    const UnitRow well{3, 17, AnyModemPort, "Well", "555 0100", "ann", Noon, "/data/3"};
    const UnitRow tank{.number = 0, .description = "Tank"};
    table.Insert(ValuesOf(well)).OrThrow();
    table.Insert(ValuesOf(tank)).OrThrow();

    EXPECT_EQ(table.Fields(), UnitTableSchema().fields);
    EXPECT_THAT(*ReadUnitRows(table), testing::ElementsAre(tank, well));
    EXPECT_EQ(*FindUnitRow(table, 3), well);
    EXPECT_EQ(*FindUnitRow(table, 1), std::nullopt);
}

TEST(Schemas, OnlyTheManagersEventTableRefusesARepeatedEvent)
{
    for (const auto& [schema, stored] : {std::pair(ManagerEventSchema(), 1u), std::pair(DialerEventSchema(), 2u)}) {
        TTable table = *TTable::Create(HomePath(schema.keyName + ".db"), schema);
        EventRow event{.time = Noon, .code = 7, .subCode = 2, .priority = 1, .description = "Alarm", .deleted = true};
        table.InsertAll(std::array{InFieldOrder(event)}).OrThrow();
        EXPECT_EQ(FailedWith(table.Insert(ValuesOf(event)), TableError::Duplicate), stored == 1);

        const TableRecords records = *table.Select();
        ASSERT_EQ(records.size(), stored);
        event.number = 1;
        EXPECT_EQ(ToEventRow(records[0]), event);
    }
}

TEST(Schemas, APointHasOneReadingAtATime)
{
    TTable log = *TTable::Create(TablePath(HomePath("."), DataLogTableName(5)), DataLogSchema());
    TTable map = *TTable::Create(TablePath(HomePath("."), UafMapTableName(5)), UafMapSchema());
    map.InsertAll(std::vector<FieldValues>{{1, "I,0,0", "Level", 0, ""}}).OrThrow();
    const std::vector<FieldValues> readings{{Noon, 0, std::nan("")}, {Noon, 1, 1.2345}, {Noon, 1, 9.0}};
    EXPECT_THAT(log.InsertAll(readings, OnDuplicate::Skip)->skipped, testing::ElementsAre(2));

    log.Attach(map.Path()).OrThrow();
    EXPECT_EQ(log.Query("SELECT UAF, READING FROM DataLog_5 JOIN UafMap_5 USING (UAF_ID)")->at(0).Values(),
              (FieldValues{"I,0,0", 1.2345}));
    log.DetachAll().OrThrow();
    EXPECT_FALSE(log.Query("SELECT * FROM UafMap_5"));
}

} // namespace
} // namespace telvo::test
