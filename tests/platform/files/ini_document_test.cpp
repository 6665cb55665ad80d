#include "platform/core/ini_document.h"

#include <gtest/gtest.h>

namespace telvo {
namespace {

TEST(IniDocument, AWriteLeavesEveryOtherByteAsItWas)
{
    TIniDocument ini("\xEF\xBB\xBF; by hand\n[ Options ]\nDebug = 3\nnonsense\n;Rings=9\n\n[Gone]\na=1\n\n"
                     "; about it\n[Other]\nName = \"caf\xE9\" ; x\nOld=1\n");
    ini.WriteInt("OPTIONS", "debug", 5);
    ini.WriteBool("Options", "Rings", true);
    ini.EraseSection("gone");
    ini.EraseKey("other", "OLD");
    ini.EraseKey("Missing", "Old");
    ini.WriteString("New", "Dir", "C:\\a,b\\");
    EXPECT_EQ(ini.ToBytes(), "\xEF\xBB\xBF; by hand\n[ Options ]\nDebug=5\nnonsense\n;Rings=9\nRings=1\n\n"
                             "; about it\n[Other]\nName = \"caf\xE9\" ; x\n\n[New]\nDir=C:\\a,b\\\n");
    EXPECT_EQ(ini.ReadString("Other", "name"), "\"café\" ; x");
}

TEST(IniDocument, WhatIsNoValueOfTheTypeGivesTheDefault)
{
    const TIniDocument ini("[S]\r\nn= -12 \r\nhex=$FF0000\r\nbig=4294967296\r\nword=12x\r\nempty=\r\nno=False\r\n"
                           "real=2.5\r\nnan=nan");
    for (const char* key : {"big", "word", "empty", "real", "missing"})
        EXPECT_EQ(ini.ReadInt("S", key, 7), 7) << key;
    EXPECT_EQ(ini.ReadInt("S", "hex", 7), 0xFF0000);
    EXPECT_EQ(ini.ReadInt("S", "n", 7, -12, -12), -12);
    EXPECT_EQ(ini.ReadInt("S", "n", 7, -11, 10), 7);
    EXPECT_EQ(ini.ReadInt("S", "n", 7, -20, -13), 7);
    EXPECT_TRUE(ini.ReadBool("S", "n", false));
    EXPECT_TRUE(ini.ReadBool("S", "word", true));
    EXPECT_FALSE(ini.ReadBool("S", "no", true));
    EXPECT_EQ(ini.ReadDouble("S", "real", 1), 2.5);
    EXPECT_EQ(ini.ReadDouble("S", "nan", 1), 1);
    EXPECT_EQ(ini.ReadString("S", "empty", "default"), "");
}

TEST(IniDocument, RepeatedKeysAreListedAndTheFirstCounts)
{
    const TIniDocument ini("[Rung 0]\r\nTitle= a=b \r\n0=x\r\n0=y\r\n[rung 0]\r\nz=1\r\n[Rung 1]\r\nk=v\x1A");
    EXPECT_EQ(ini.Sections(), (QStringList{"Rung 0", "Rung 1"}));
    EXPECT_EQ(ini.Entries("rung 0"), (std::vector<IniEntry>{{"Title", " a=b "}, {"0", "x"}, {"0", "y"}}));
    EXPECT_EQ(ini.ReadString("Rung 0", "0"), "x");
    EXPECT_EQ(ini.ReadString("Rung 1", "k"), "v");
}

TEST(IniDocument, AnyTextComesBackAndCannotForgeALine)
{
    for (const QString text : {"20 °C €", "/home/Иван/DB/", "Ã©", "[x]", ";x", "a=b", " a ", ""}) {
        TIniDocument ini;
        ini.WriteString(text, text, text);
        EXPECT_EQ(TIniDocument(ini.ToBytes()).ReadRaw(text, text), text);
    }
    TIniDocument ini;
    ini.WriteString("S", "k", "é\r\n[Options]\nDebug=9");
    EXPECT_EQ(ini.ToBytes(), "[S]\r\nk=\xE9 [Options] Debug=9\r\n");
}

TEST(IniDocument, BracketsInANameOrInTheCommentAfterItDoNotHideASection)
{
    const TIniDocument ini("[Devices] ; see [Options]\nCOM1=a\n[Tank [2]]\nLevel=3\n");
    EXPECT_EQ(ini.Sections(), QStringList({"Devices", "Tank [2]"}));
}

} // namespace
} // namespace telvo
