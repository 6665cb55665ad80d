#include "common/uaf/uaf_code.h"
#include "common/uaf/uaf_limits.h"

#include <gtest/gtest.h>

namespace telvo {
namespace {

TEST(UafCode, ReadsTextLaxly)
{
    constexpr std::uint32_t Invalid = 0xFFFFFFFF;
    const std::pair<QString, std::uint32_t> cases[] = {{"I,0,3", 0x10000030},
                                                       {"i;0,3", 0x10000030},
                                                       {"-,2,5", 0x00002050},
                                                       {"T,5,255", 0x30005FF0},
                                                       {"V,12,99", 0x6000C000},
                                                       {"V,12,x", 0x6000C000},
                                                       {"D,12,4", 0xA000C040},
                                                       {"O,x,1", 0x2FFFF010},
                                                       {"I,123", 0x1FFFF7B0},
                                                       {"B,65537,258", 0x50001020},
                                                       {"V,12", Invalid},
                                                       {"X,0,0", Invalid},
                                                       {"I;1;2", Invalid},
                                                       {"I,0,-1", Invalid},
                                                       {"I,0,$F", Invalid},
                                                       {"T,0,3,0", Invalid},
                                                       {"", Invalid}};
    for (const auto& [text, code] : cases)
        EXPECT_EQ(static_cast<std::uint32_t>(StrToUafCode(text)), code) << text.toStdString();
}

TEST(UafCode, UnpacksWhateverAUnitHolds)
{
    EXPECT_EQ(UafAddressOf(0x8000114F).Text(), "G,1,20");
    EXPECT_EQ(UafAddressOf(InvalidUafCode).Text(), "-,65535,255");
    EXPECT_EQ(UafSourceName(UafAddressOf(0x70000000).source), "C Variables");
}

TEST(UafLimits, AcceptsEachSourceUpToItsLimitsAndNoFurther)
{
    const std::tuple<char, int, int> highest[] = {{'I', 15, 15},  {'O', 15, 7},  {'T', 63, 4},   {'N', 63, 6},
                                                  {'B', 255, 15}, {'V', 127, 0}, {'C', 1024, 0}, {'G', 3, 19},
                                                  {'A', 63, 0},   {'D', 15, 255}};
    int index = 0;
    for (const auto& [letter, first, second] : highest) {
        SCOPED_TRACE(letter);
        const QString text = QString("%1,%2,%3").arg(letter);
        EXPECT_TRUE(ValidateUaf(text.arg(0).arg(0)));
        EXPECT_TRUE(ValidateUaf(text.arg(first).arg(second)));
        EXPECT_FALSE(ValidateUaf(text.arg(first + 1).arg(second)));
        EXPECT_FALSE(ValidateUaf(text.arg(first).arg(second + 1)));
        EXPECT_EQ(UafSourceIndex(letter), index++);
    }
    EXPECT_EQ(UafSourceIndex('-'), std::nullopt);
}

TEST(UafLimits, GivesEverySpellingOneCanonicalForm)
{
    for (const QString text : {"I,15,12", " i, 1 5 ,12", "I,$f,+012", "I,15,12,anything"})
        EXPECT_EQ(ParseUaf(text).value_or(UafAddress{}).Text(), "I,15,12") << text.toStdString();
    for (const QString text :
         {"", "  ", "None", "T,5", "T5,0,0", "I,,0", "I,0,", "I,-1,0", "-,0,0", "I,0x1,0", "I,\t1,0", "I,4294967296,0"})
        EXPECT_FALSE(ValidateUaf(text)) << text.toStdString();
}

} // namespace
} // namespace telvo
