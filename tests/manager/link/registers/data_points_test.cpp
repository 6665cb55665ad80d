#include "common/uaf/uaf_code.h"
#include "datalib/telvo_lib.h"
#include "manager/link/registers/point_texts.h"
#include "tests/manager/link/registers/unit_fixture.h"

namespace telvo::manager {
namespace {

class DataPoints : public UnitFixture {
protected:
    const TUAF* Find(const QString& text) const { return map.FindUaf(StrToUafCode(text)); }

    static std::pair<float, int> Shared(QString name)
    {
        int index = -1;
        std::uint8_t status = 0;
        const float value = ReadUAFValue(UnitNumber, index, name, status);
        return {value, status};
    }
};

TEST_F(DataPoints, StandWhereOtherProgramsExpectThem)
{
    const struct {
        int index;
        const char* text;
        int value, base;
        const char* name;
    } cases[] = {
        {16, "O,0,0", 3315, 3315, "IO Point 16: Real Value"},
        {143, "-,15,7", 4331, 4331, "IO Point 143: Real Value"},
        {174, "T,5", -1, -1, "Timer 5"},
        {179, "T,5,4", 4600, -1, "Ladder Timer 5, Value"},
        {1039, "N,63,6", 4850, -1, "Ladder Counter 63, Value"},
        {5135, "B,255,15", 4594, -1, "Ladder Bits 255"},
        {5136, "V,0,0", 5107, -1, "Ladder Variable 0"},
        {6287, "C,1023,0", 6287, -1, "C Variable 1023"},
        {6331, "G,1,19", 3104, 3073, "Meter Run 1: BTUs Last Month"},
        {6332, "G,1,20", 6320, 6308, "Meter Run 1: Average Daily Differential Pressure"},
        {6335, "G,1,23", 6310, 6308, "Meter Run 1: Flow Minutes Per Day"},
        {6385, "A,1,0", 1668, 1657, "Alarm 1: Status"},
        {6474, "D,0,26", 5256, -1, "Control Boot Version"},
        {6579, "D,15,6", 424, 418, "Module 15: Packet Timeouts"},
    };
    ASSERT_EQ(std::ssize(map.UafList()), 6580);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TUAF& point = map.UafList()[c.index];
        EXPECT_EQ(point.UafText, c.text);
        EXPECT_EQ(point.ValueRegister, c.value);
        EXPECT_EQ(point.BaseRegister, c.base);
        EXPECT_EQ(map.UafDescription(c.index), c.name);
        EXPECT_EQ(map.FindUaf(point.UafCode | 0xF), &point);
    }
    EXPECT_EQ(Find("T,5,255"), &map.UafList()[174]);
    EXPECT_EQ(map.FindUaf(InvalidUafCode), nullptr);
    EXPECT_EQ(map.IndexOfValueRegister(reg::LadderBits(1)), 1056);
    EXPECT_EQ(map.UafDescription(DataPointCount), "Error, Invalid UAF Index");
}

TEST_F(DataPoints, ModuleTypesMakeInputsAndOutputs)
{
    EXPECT_EQ(Find("I,3,5"), &map.UafList()[45]);
    EXPECT_EQ(Find("O,3,5"), &map.UafList()[45]);

    Hear(reg::ModuleType(1), {0, 2});
    Hear(reg::ModuleType(2), {0, 17});
    Hear(reg::ModuleType(3), {0, 16});
    Hear(reg::ModuleType(15), {0, 4});
    map.ApplyModuleTypes(map.CurrentModuleTypes());
    EXPECT_EQ(Find("I,3,5"), nullptr);
    for (const char* name : {"I,1,0", "O,2,3", "-,2,4", "O,3,5", "-,15,7"})
        EXPECT_TRUE(CheckUAF(UnitNumber, name)) << name;
}

TEST_F(DataPoints, APointThatKeepsItsTypeKeepsItsSharedValue)
{
    map.PublishDataPoints();
    map.ApplyModuleTypes({1, 1});
    StoreUAFValue(UnitNumber, 24, 12.5, 1);
    StoreUAFValue(UnitNumber, 32, 12.5, 1);
    HearText(reg::PointName(24), "Tank Level");

    map.ApplyModuleTypes({3, 16});
    EXPECT_EQ(Shared("I,1,0"), std::pair(12.5f, 1));
    EXPECT_EQ(GetUAFDescription(UnitNumber, "I,1,0"), "I,1,0: Tank Level");
    EXPECT_EQ(GetUAFIndex(UnitNumber, "O,2,0"), 32);
    EXPECT_EQ(Shared("O,2,0"), std::pair(0.0f, 0));
}

TEST_F(DataPoints, ALateHolderOfAClosedUnitLeavesItsSuccessorsTableAlone)
{
    map.PublishDataPoints();
    unit->Close();
    EXPECT_FALSE(CheckUAF(UnitNumber, "T,5"));

    const POnlineUnit reopened = NewUnit(UnitNumber);
    EXPECT_NE(reopened->Id(), unit->Id());
    reopened->Map().PublishDataPoints();
    unit.reset();
    EXPECT_TRUE(CheckUAF(UnitNumber, "T,5"));
}

TEST_F(DataPoints, OnlyATextWithACodeIsWritten)
{
    const int source = reg::AlarmSourceUaf(0);
    EXPECT_FALSE(map.SetUafCode("X,0,0", source));
    EXPECT_FALSE(map[source].WritePending());
    EXPECT_TRUE(map.SetUafCode("G,1,20", source));
    EXPECT_EQ(map[source].PendingBytes(), (Bytes{0x80, 0x00, 0x11, 0x40}));
}

TEST_F(DataPoints, ShowTheirValues)
{
    Hear(reg::LadderTimer(2), {0xFF, 0b101, 0xFF, 0xFE, 0, 7});
    Hear(reg::LadderCounter(2), {0xFF, 0b10000, 0xFF, 0xFE, 0x80, 0});
    Hear(reg::LadderBits(2), {0x80, 0});
    Hear(reg::AlarmStatus(0), {3});
    Hear(reg::AlarmStatus(1), {9});
    HearFloat(reg::CVariable(4), -1.5);
    Hear(reg::PointType(17), {0, 13});
    Hear(reg::PointLabel(17), {4});
    const std::pair<QString, QString> cases[] = {
        {"T,2,0", "Enabled"}, {"T,2,1", "Stopped"}, {"T,2,2", "True"},   {"T,2,3", "65534"}, {"T,2,4", "7"},
        {"T,2,255", "error"}, {"N,2,0", "False"},   {"N,2,4", "True"},   {"N,2,5", "-2"},    {"N,2,6", "-32768"},
        {"B,2,15", "1"},      {"B,2,7", "0"},       {"A,0,0", "High"},   {"A,1,0", "9"},     {"C,4,0", "-1.50"},
        {"O,0,1", "Off"},     {"I,1,0", "error"},   {"I,0,16", "Error"},
    };
    for (const auto& [point, text] : cases)
        EXPECT_EQ(UafValueText(map, StrToUafCode(point)), text) << point.toStdString();

    HearText(reg::PointName(17), "Pump");
    EXPECT_EQ(UafDescriptionText(map, StrToUafCode(u"O,0,1")), "Pump");
    EXPECT_EQ(UafDescriptionText(map, StrToUafCode(u"C,4,0")), "-1.50");
    EXPECT_EQ(UafDescriptionText(map, StrToUafCode(u"T,2,255")), "Error");
}

TEST_F(DataPoints, IOPointsShowTheirLabels)
{
    const struct {
        std::uint8_t type, label, forced;
        float value;
        const char* text;
        const char* units;
    } cases[] = {
        {1, 13, 1, 5, "", "PSI"},
        {2, 1, 0, 0, "Open", "Open=0.00"},
        {2, 1, 1, 1, "Closed*", "Closed=1.00"},
        {13, 13, 0, 1, "PSI", "PSI"},
        {3, 13, 1, 90, "90.00*", "Seconds"},
        {6, 13, 1, 12.5, "12.50* PSI", "PSI"},
        {6, 20, 0, 12.5, "12.50 gal/hr", "gal/hr"},
        {2, 20, 0, 0, "gal", "gal=0.00"},
        {6, 21, 0, 12.5, "12.50 unknown", "unknown"},
    };
    HearText(reg::PointUnits(3), "gal/hr");
    for (const auto& c : cases) {
        Hear(reg::PointType(3), {0, c.type});
        Hear(reg::PointLabel(3), {c.label});
        Hear(reg::PointForcedStatus(3), {c.forced, 0});
        HearFloat(reg::PointRealValue(3), c.value);
        EXPECT_EQ(IOPointValueText(map, 3), c.text);
        EXPECT_EQ(IOPointUnitsText(map, 3), c.units);
    }
    EXPECT_EQ(IOPointValueText(map, 144), "Error");
}

} // namespace
} // namespace telvo::manager
