#include "kits/siren/alarm_texts.h"
#include "kits/siren/call_blocks.h"
#include "kits/siren/destinations.h"

#include <gmock/gmock.h>

namespace telvo::dialer {
namespace {

TEST(Sirenkit, DestinationsSurviveEncodingWhateverTheirTexts)
{
    const TDestinations list = {{0, "9,555|1234\\", "", 2, cm_Ack, dt_Voice, 30},
                                {63, "", "\\|Zoë, \"on call\"", 0xFF, cm_Inform, dt_Email, -1},
                                {7, "|", "", 0, cm_None, dt_Trap, 0}};
    EXPECT_EQ(DecodeDestinations(EncodeDestinations(list)), list);

    const TDestinations single = {{4, "9,555|1\\", "", AllZones, cm_Inform, dt_NumPg, -1}};
    EXPECT_EQ(EncodeDestinations(single).numbers, single[0].number);
    EXPECT_EQ(DecodeDestinations({1, "4", single[0].number, "", "15", "2", "5", "-1"}), single);
}

TEST(Sirenkit, RefusesDestinationsThatDoNotAddUp)
{
    for (const TDestinationsWC& bad :
         {TDestinationsWC{2, "1|2", "5", "a|b", "1|1", "1|1", "1|1", "0|0"},
          TDestinationsWC{1, "x", "5", "a", "1", "1", "1", "0"}, TDestinationsWC{1, "1", "5", "a", "1", "3", "1", "0"},
          TDestinationsWC{1, "1", "5", "a", "1", "1", "7", "0"}, TDestinationsWC{-1}})
        EXPECT_FALSE(DecodeDestinations(bad));
}

TEST(Sirenkit, AWeekSurvivesEncoding)
{
    const CallBlocks week = BuildCallZonesList(10, 22, 0xFCFF, 0x1234, 0xABCD);
    EXPECT_EQ(week.size(), 21U);
    EXPECT_LE(EncodeCallBlocks(week).size(), 1023);
    EXPECT_EQ(DecodeCallBlocks(EncodeCallBlocks(week)), week);
    EXPECT_EQ(BuildCallZonesList(-1, 99, 1, 2, 3), BuildCallZonesList(8, 17, 1, 2, 3));
    EXPECT_EQ(BuildCallZonesList(0, 24, 1, 2, 3).size(), 7U);
    EXPECT_FALSE(DecodeCallBlocks("2,8,0,1000"));
}

TEST(Sirenkit, TheBodyTellsEverythingButTheCode)
{
    const AlarmDetails alarm{.alarmUafNum = 5,
                             .alarmName = "Wet well",
                             .alarmCondition = ac_TooHigh,
                             .ioValue = "9.5 ft",
                             .unitName = "Mill Creek",
                             .ackCode = "8642"};
    EXPECT_EQ(GetAlarmBody({.id = 17, .queuedAt = DateTime(2024, 3, 5, 13, 4, 5), .alarm = {alarm}}),
              QStringList({"Unit: Mill Creek", "Alarm 5: Wet well", "Condition: Too high", "Value: 9.5 ft",
                           "Time: 3/5/2024 1:04:05 PM", "Alarm ID: 0017"}));
    EXPECT_EQ(GetLsbDigitsInt(120017, 4), 17);
    EXPECT_EQ(DLEStrToStr("\x10/\0204\x10~7\0202\x10~"), "42");
}

} // namespace
} // namespace telvo::dialer
