#include "platform/core/date_text.h"
#include "platform/core/date_time.h"
#include "platform/core/result.h"
#include "tests/support/test_clock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace telvo {
namespace {

using namespace std::chrono_literals;

TEST(DateTime, CountsAsUnitsAndDayNumbersDo)
{
    EXPECT_EQ(DateTime::FromUnitTime(0), DateTime(1998, 1, 1));
    EXPECT_EQ(DateTime::FromUnitTime(0xFFFFFFFF), DateTime(2134, 2, 7, 6, 28, 15));
    EXPECT_EQ((DateTime(1998, 1, 1) - 1ms).ToUnitTime(), -1);
    EXPECT_EQ(DateTime(1998, 1, 1, 18).ToDays(), 35796.75);
    EXPECT_EQ(DateTime::FromDays(35796 + 1.0 / 3), DateTime(1998, 1, 1, 8));
    EXPECT_EQ(DateTime::FromDays(1e300).ToIso(), "9999-12-31 23:59:59.999");
    EXPECT_TRUE(DateTime::FromDays(NAN).IsZero());
}

TEST(DateTime, KnowsTheCalendar)
{
    EXPECT_EQ(DateTime(2024, 1, 31, 7).PlusMonths(1), DateTime(2024, 2, 29, 7));
    EXPECT_EQ(DateTime(2024, 3, 5).Weekday(), std::chrono::Tuesday);
    EXPECT_EQ((DateTime() - 1ms).Fields(), (CalendarFields{1899, 12, 29, 23, 59, 59, 999}));
    EXPECT_EQ(DateTime::FromFields({2100, 2, 29}), std::nullopt);
    EXPECT_THROW(DateTime(2024, 1, 1, 24), Exception);
}

TEST(DateTime, IsoTextHasAFixedWidth)
{
    const DateTime time(987, 3, 9, 7, 5, 0, 40);
    EXPECT_EQ(time.ToIso(), "0987-03-09 07:05:00.040");
    EXPECT_EQ(DateTime::FromIso(time.ToIso()), time);
    EXPECT_EQ(DateTime::FromIso(u"2024-03-09T07:05"), DateTime(2024, 3, 9, 7, 5));
    for (const QString text : {"", "2024-3-9", "2024-13-01", "2024/03/09", "20240-3-09", "2024-03-09 07:05:00.0000"})
        EXPECT_EQ(DateTime::FromIso(text), std::nullopt) << text.toStdString();
}

TEST(DateText, FollowsPictures)
{
    const DateTime time(2024, 3, 5, 13, 7, 9, 40);
    const std::pair<QString, QString> cases[] = {
        {"yyyymmddhhnnss", "20240305130709"},
        {"HH:MM:SS MM/DD/YY", "13:07:09 03/05/24"},
        {"mm/dd/yyyy, hh:mm:ss AM/PM", "03/05/2024, 01:07:09 PM"},
        {"m/dd/yy h:nnam/pm", "3/05/24 1:07pm"},
        {"dddd, mmmm d, yyyy \"at\" h:nn:ssAM/PM", "Tuesday, March 5, 2024 at 1:07:09PM"},
        {"ddd hh mmm s.zzz 'unclosed", "Tue 13 Mar 9.040 unclosed"}};
    for (const auto& [picture, text] : cases)
        EXPECT_EQ(FormatDateTime(picture, time), text);
    EXPECT_EQ(DateTimeText(time.Date()), "3/5/2024 12:00:00 AM");
    EXPECT_EQ(GeneralDateTimeText(time.Date()), "3/5/2024");
    EXPECT_EQ(GeneralDateTimeText(time.Date() + 12h), "3/5/2024 12:00:00 PM");
}

TEST(DateText, ReadsWhatPeopleType)
{
    const TestClock clock(DateTime(2024, 6, 1));
    const std::pair<QString, DateTime> cases[] = {{" 3/ 5/2021", {2021, 3, 5}},
                                                  {"3/5/98", {1998, 3, 5}},
                                                  {"3/5/73", {2073, 3, 5}},
                                                  {"2/29 13:05", {2024, 2, 29, 13, 5}},
                                                  {"03/05/2021, 12:00:09AM", {2021, 3, 5, 0, 0, 9}},
                                                  {"3/5/21 12:30 pm ", {2021, 3, 5, 12, 30}},
                                                  {"3/5/21 1:2:3.5p", {2021, 3, 5, 13, 2, 3, 500}}};
    for (const auto& [text, time] : cases)
        EXPECT_EQ(ParseDateTime(text), time) << text.toStdString();
    for (const QString text : {"", "  /  /    ", "2/30/2024", "13/1/2024", "3/5/20245", "3/5/24 24:00", "3/5/24 1:60",
                               "3/5/24 13:00 PM", "3/5/24 1:00 XM"})
        EXPECT_EQ(ParseDateTime(text), std::nullopt) << text.toStdString();
    EXPECT_EQ(ParseDate(u"3/5/24 1:00"), std::nullopt);
    EXPECT_EQ(ParseTime(u" 1:05:00PM"), 13h + 5min);
}

} // namespace
} // namespace telvo
