#include "platform/core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace telvo {
namespace {

TEST(NumberText, WritesEachForm)
{
    const std::pair<QString, QString> cases[] = {{FormatFixed(0.125, 2), "0.13"},
                                                 {FormatFixed(1.005, 2), "1.01"},
                                                 {FormatFixed(-99.996, 2), "-100.00"},
                                                 {FormatFixed(-0.004, 2), "0.00"},
                                                 {FormatFixed(0.005, 2), "0.01"},
                                                 {FormatFixed(12345.678F, 4, 7), "12345.6800"},
                                                 {FormatFixed(12345678, 2, 7), "1.234568E7"},
                                                 {FormatFixed(NAN, 2), "NAN"},
                                                 {FormatThousands(-123456.5, 0), "-123,457"},
                                                 {FormatGeneral(0.1 + 0.2), "0.3"},
                                                 {FormatGeneral(0), "0"},
                                                 {FormatGeneral(1e14), "100000000000000"},
                                                 {FormatGeneral(1e15), "1E15"},
                                                 {FormatGeneral(0.00001), "0.00001"},
                                                 {FormatGeneral(-1.5e-7), "-1.5E-7"},
                                                 {FormatGeneral(-INFINITY), "-INF"},
                                                 {FormatPicture(u"##0.00##", 2.1F), "2.10"},
                                                 {FormatPicture(u"##0.00##", 0.12345), "0.1235"},
                                                 {FormatPicture(u"#,##0.#", 1234), "1,234"},
                                                 {FormatPicture(u"0000", 42), "0042"},
                                                 {FormatHex(0xAB, 4), "00AB"}};
    for (const auto& [written, expected] : cases)
        EXPECT_EQ(written, expected);
}

TEST(NumberText, FixedFormAgreesWithQtAwayFromTies)
{
    std::mt19937 random(1);
    std::uniform_real_distribution<double> exponent(-3, 8);
    for (int round = 0; round < 5000; ++round) {
        const double value = std::pow(10, exponent(random));
        ASSERT_EQ(FormatFixed(value, round % 5), QString::number(value, 'f', round % 5));
    }
}

TEST(NumberText, FillsPatterns)
{
    EXPECT_EQ(FormatText("<%s> to %f, %.6f, %d%%", QString("%d"), 5, 1.5F, -7), "<%d> to 5.00, 1.500000, -7%");
    EXPECT_EQ(FormatText("%u:%2.2u %3.3d %03d", 1U, 2, -5, -5), "1:02 -005 -05");
    EXPECT_EQ(FormatText("$%4x %X %X", 0xAB, -1, std::int16_t{-2}), "$  ab FFFFFFFF FFFE");
    EXPECT_EQ(FormatText("%4.2n %.0n|%-3s|%3s", 1234.5, 1234567, "a", 'b'), "1,234.50 1,234,567|a  |  b");
    EXPECT_EQ(FormatText("%d %s %d 100%", "text", 2.5), "text 2.5 %d 100%");
}

TEST(NumberText, ReadsIntegers)
{
    const std::pair<QString, int> cases[] = {{" 42 ", 42}, {"+007", 7},       {"-2147483648", INT32_MIN},
                                             {"$fF", 255}, {"$FFFFFFFF", -1}, {"-$10", -16}};
    for (const auto& [text, number] : cases)
        EXPECT_EQ(ParseInteger(text), number) << text.toStdString();
    for (const QString text : {"", "-", "$", "--1", "1 2", "1.0", "1,000", "2147483648", "$100000000", "-$FFFFFFFF"})
        EXPECT_EQ(ParseInteger(text), std::nullopt) << text.toStdString();
    EXPECT_EQ(ParseInteger64(u"4294967296"), 4294967296);
}

TEST(NumberText, ReadsOnlyFiniteFloats)
{
    const std::pair<QString, double> cases[] = {{" -1.5 ", -1.5}, {"+.5", 0.5}, {"3.", 3}, {"2E+20", 2e20}};
    for (const auto& [text, number] : cases)
        EXPECT_EQ(ParseFloat(text), number) << text.toStdString();
    for (const QString text : {"", ".", "1,5", "1E", "1E999", "nan", "-inf", "+-1", "0x10"})
        EXPECT_EQ(ParseFloat(text), std::nullopt) << text.toStdString();
}

TEST(NumberText, RoundsHalvesToEvenWithinRange)
{
    const std::pair<double, int> cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {7.6, 8}, {1e30, INT32_MAX}, {NAN, 0}};
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(RoundHalfEven(value), rounded) << value;
    EXPECT_EQ(RoundHalfEven64(-1e30), INT64_MIN);
}

} // namespace
} // namespace telvo
