#include "common/password/password_file.h"

#include "tests/support/files.h"

#include <QFile>

#include <gmock/gmock.h>

namespace telvo {
namespace {

using test::HomePath;

TEST(PasswordFile, HoldsTheBytesScrambledWithTheRepeatedKeyForItsOwnerAlone)
{
    test::WriteFile("Linkdial.ini", "[MAIN]\r\nPasswordKey=ABCDEFGHIJKLMNO\r\n");
    test::WriteFile("pw", "a longer file that anyone may read");
    const QString password = QString::fromUtf8("AbCDEFGHIJKLMNOa€");
    ASSERT_TRUE(WritePasswordFile(HomePath("pw"), password));

    EXPECT_EQ(test::ReadFile("pw").toHex(), "002000000000000000000000000000"
                                            "20c2");
    EXPECT_FALSE(QFile::permissions(HomePath("pw")).testAnyFlags(QFile::ReadGroup | QFile::ReadOther));
    EXPECT_EQ(*ReadPasswordFile(HomePath("PW")), password);
}

TEST(PasswordFile, TheDefaultKeyStillReadsStoredFiles)
{
    test::WriteFile("pw", QByteArray::fromHex("075c38150e"));
    EXPECT_EQ(*ReadPasswordFile(HomePath("pw")), "pold-");
    test::WriteFile("linkdial.ini", "[Main]\nPasswordKey=\n");
    EXPECT_EQ(*ReadPasswordFile(HomePath("pw")), "pold-");
}

TEST(PasswordFile, HoldsFromNoneTo255Characters)
{
    const QString file = HomePath("pw");
    EXPECT_EQ(*ReadPasswordFile(file), "");
    ASSERT_TRUE(WritePasswordFile(file, ""));
    EXPECT_EQ(test::ReadFile("pw"), "");

    ASSERT_TRUE(WritePasswordFile(file, QString(300, 'x')));
    EXPECT_EQ(test::ReadFile("pw").size(), 255);
    test::WriteFile("pw", *ScramblePassword(QByteArray(300, 'y')));
    EXPECT_EQ(*ReadPasswordFile(file), QString(255, 'y'));
}

TEST(PasswordFile, RefusesACharacterThatItCouldNotGiveBack)
{
    ASSERT_TRUE(WritePasswordFile(HomePath("pw"), "old"));
    EXPECT_FALSE(WritePasswordFile(HomePath("pw"), QString::fromUtf8("Ωmega")));
    EXPECT_EQ(*ReadPasswordFile(HomePath("pw")), "old");
}

TEST(PasswordFile, AClearSettingIsErasedOnlyOnceItIsInTheFile)
{
    const QByteArray settings = "[Server]\nPassword=secret\nUsername=me\n";
    test::WriteFile("a.ini", settings);
    const auto read = [](const char* file) {
        return *ReadPasswordSetting(HomePath(file), HomePath("a.ini"), "Server", "Password");
    };
    EXPECT_EQ(read("missing/pw"), "secret");
    EXPECT_EQ(test::ReadFile("a.ini"), settings);

    EXPECT_EQ(read("pw"), "secret");
    EXPECT_EQ(test::ReadFile("a.ini"), "[Server]\nUsername=me\n");
    EXPECT_EQ(read("pw"), "secret");
}

} // namespace
} // namespace telvo
