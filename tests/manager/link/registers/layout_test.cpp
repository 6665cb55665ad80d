#include "manager/link/registers/register_map.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace telvo::manager {
namespace {

TEST(RegisterLayout, HasTheSizesThatFilesAndUnitsRelyOn)
{
    EXPECT_EQ(RegisterLayout().size(), 6432u);
    EXPECT_EQ(TTelvoMap::TotalBytes(), 34527);
    EXPECT_EQ(TTelvoMap::ConfigBytes(), 24615);
    EXPECT_EQ(std::ranges::count_if(RegisterLayout(), &RegisterSpec::seeded), 4297);
}

TEST(RegisterLayout, FillsEveryIndexAndNoTwoRegistersShareMemory)
{
    std::vector<int> owners(0x10000, reg::None);
    for (int index = 0; const RegisterSpec& spec : RegisterLayout()) {
        ASSERT_EQ(spec.index, index++);
        ASSERT_TRUE(spec.length == 1 || (spec.length > 0 && spec.length % 2 == 0)) << spec.index;
        for (int offset = 0; offset < std::max(spec.length, 2); ++offset)
            ASSERT_EQ(std::exchange(owners.at(spec.address + offset), spec.index), reg::None) << spec.index;
    }
}

TEST(RegisterLayout, NamesLeadToTheirAddresses)
{
    const struct {
        int named, index, address;
        const char* name;
    } cases[] = {
        {reg::Placeholder, 188, 0x0000, "<unused>"},
        {reg::EmailPhoneNumber, 5261, 0x082A, "Email Phone Number"},
        {reg::SerialPortProtocol(2), 16, 0x0128, "Serial Port 2 Protocol"},
        {reg::ModuleType(3), 310, 0x0E38, "Module 3: Type"},
        {reg::AlarmLowLimit(5), 1716, 0x615E, "Alarm 5: Low Limit"},
        {reg::PointForcedStatus(143), 4333, 0x9FAA, "IO Point 143: Forced Status"},
        {reg::RunFlowMinutesPerDay(1), 6310, 0x8344, "Meter Run 1: Flow Minutes Per Day"},
        {reg::CVariable(1023), 6287, 0xFFFC, "C Variable 1023"},
        {reg::SpareVariable(64), 6431, 0xEFFC, "Variable 64"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.named, c.index);
        EXPECT_EQ(TTelvoMap::FindRegister(c.address), c.index);
        EXPECT_EQ(RegisterLayout()[c.index].name, c.name);
    }
    EXPECT_EQ(TTelvoMap::FindRegister(0x010A), reg::None);
}

TEST(RegisterLayout, AFamilyKnowsItsOwnRegistersOnly)
{
    EXPECT_EQ(reg::ModuleVersion.ElementOf(reg::ModuleVersion(15)), 15);
    EXPECT_EQ(reg::ModuleVersion.ElementOf(reg::ModuleType(15)), std::nullopt);
    EXPECT_EQ(reg::ModuleType.ElementOf(reg::DestinationName(0)), std::nullopt);
    EXPECT_EQ(reg::Modules.ElementOf(reg::ModuleMainboardChecksumErrors(15)), 15);
    EXPECT_EQ(reg::Modules.ElementOf(reg::ModuleType(1) - 1), std::nullopt);
    EXPECT_THROW(reg::AlarmName(64), Exception);
    EXPECT_THROW(reg::ModuleType(0), Exception);
}

} // namespace
} // namespace telvo::manager
