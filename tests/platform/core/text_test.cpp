#include "platform/core/bytes.h"
#include "platform/core/text.h"

#include <gtest/gtest.h>

#include <numeric>
#include <utility>

namespace telvo {
namespace {

TEST(Text, EveryByteSurvivesAndForeignCharactersTakeOne)
{
    QByteArray bytes(256, '\0');
    std::iota(bytes.begin(), bytes.end(), '\0');
    EXPECT_EQ(ToWindows1252(FromWindows1252(bytes)), bytes);
    EXPECT_EQ(FromWindows1252("\x80\x99\x9F\xB0"), "€™Ÿ°");
    EXPECT_EQ(ToWindows1252("Ω😀\u0080é"), "???\xE9");
    EXPECT_EQ(CutToBytes("é😀xy", 2), "é😀");
}

TEST(Text, FieldsAreEndedWhenWrittenAndBoundedWhenRead)
{
    std::array<char, 4> field = {'f', 'u', 'l', 'l'};
    EXPECT_EQ(ReadTextField(field), "full");
    WriteTextField(field, "20°C or more");
    EXPECT_EQ(ReadTextField(field), "20°");
    WriteTextField(field, "a");
    EXPECT_EQ(field, (std::array<char, 4>{'a'}));
}

TEST(Text, AsOneLineEveryBreakAndControlCharacterIsASpace)
{
    const std::pair<QString, QString> cases[] = {
        {"North\r\nWell", "North Well"},
        {"a\rb\nc", "a b c"},
        {"a\vb\fc", "a b c"},
        {"a\u0085b\u2028c\u2029d", "a b c d"},
        {"tab\there\x7F\x01", "tab here  "},
        {"Mühle ° <Nord>", "Mühle ° <Nord>"},
    };
    for (const auto& [text, line] : cases)
        EXPECT_EQ(AsOneLine(text), line) << text.toStdString();
}

TEST(Bytes, KeepTheirOrderAndTheirBounds)
{
    QByteArray bytes;
    AppendBigEndian<float>(bytes, 1);
    AppendLittleEndian<std::int16_t>(bytes, -2);
    WriteBigEndian<std::uint16_t>(bytes, 2, 0x1234);
    EXPECT_EQ(bytes.toHex(), "3f801234feff");
    EXPECT_EQ(ReadBigEndian<std::uint32_t>(bytes, 1), 0x801234FE);
    EXPECT_EQ(ReadLittleEndian<std::int16_t>(bytes, 4), -2);
    EXPECT_THROW(ReadBigEndian<std::uint16_t>(bytes, 5), Exception);
    EXPECT_THROW(WriteLittleEndian<std::uint16_t>(bytes, -1, 0), Exception);
}

} // namespace
} // namespace telvo
