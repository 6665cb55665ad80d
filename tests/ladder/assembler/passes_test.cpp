#include "tests/ladder/assembler/assembling.h"
#include "tests/support/files.h"
#include "tests/support/process.h"

#include <gmock/gmock.h>

#include <QDir>

#include <map>
#include <random>

namespace telvo::test {
namespace {

using testing::HasSubstr;

const QStringList IntermediateFiles = {"hugebuff.bin", "uafs.bin",     "ldrlist.bin",
                                       "newrung.bin",  "totldrin.bin", "regovhd.bin"};
constexpr std::string_view Example = "xicfzz,i,0,0,xicizz,b,3,12,oteizz,b,0,1\r\n";

std::string Repeated(const char* text, int times)
{
    return QByteArray(text).repeated(times).toStdString();
}

std::string Hex(const char* words)
{
    return QByteArray::fromHex(words).toHex().toStdString();
}

TEST(Passes, LeaveTheImageAndTheStatusFiles)
{
    EXPECT_EQ(ImageOf(Example), Hex("303C 0001 227C 000A 0000 2211 6600 000A 0240 0000 6000 0006 0240 0001"
                                    "227C 000A 12EA 343C 0004 0511 6600 000A 0240 0000 6000 0006 0240 0001"
                                    "247C 000A 12E5 343C 0001 3200 6700 0008 05D2 6000 0004 0592 4EF9 0001 0500"));
    EXPECT_THAT(ListFolder(),
                testing::UnorderedElementsAre("pump.dat", "pump.Lod", "rungbuild1.STT", "rungbuild2.STT"));
}

TEST(Passes, GenerateTheKnownWords)
{
    const std::pair<const char*, const char*> cases[] = {
        {"addiii,t,0,4,t,0,4,t,0,4", "3200 6700 000C 3211 D252 3681 6000 0008 4240 6000 0006 303C 0001"},
        {"addiif,t,0,4,t,0,4,v,0,0",
         "B7FC 000A 0FA4 6200 000E 322B 0006 0C41 0100 6400 0026 3200 6700 0016 3211 D252 3F01 4EB9 0001 4360 548F "
         "2680 6000 0008 4240 6000 0006 303C 0001"},
        {"addfff,v,0,0,v,0,0,v,0,0",
         "6400 0024 3200 6700 0014 2F11 2F12 4EB9 0001 4370 2680 508F 6000 0008 4240 6000 0006 303C 0001"},
        {"diviii,t,0,4,t,0,4,t,0,4",
         "3200 6700 0026 4A51 6700 001A 3212 6700 000E 3011 48C0 81C1 3680 6000 000A 4240 6000 0008 4253 303C 0001"},
        {"divfff,v,0,0,v,0,0,v,0,0",
         "6400 0032 3200 6700 002C 4A91 6700 0020 4A92 6700 0014 2F12 2F11 4EB9 0001 4390 508F 2680 6000 000A 4240 "
         "6000 0008 4293 303C 0001"},
        {"xpyiii,t,0,4,t,0,4,t,0,4",
         "3200 6700 003E 9EFC 0010 3F12 486F 0002 4EB9 0001 43F0 558F 3F11 486F 0002 4EB9 0001 43F0 5C8F 486F 0010 "
         "4EB9 0001 43C0 DEFC 0014 4EB9 0001 4340 3680 508F 6000 0008 4240 6000 0006 303C 0001"},
        {"xpyfff,v,0,0,v,0,0,v,0,0",
         "6400 004C 3200 6700 003C 9EFC 0010 2F12 486F 0004 4EB9 0001 43D0 2F11 486F 0004 4EB9 0001 43D0 508F 486F "
         "0010 4EB9 0001 43C0 DEFC 0014 4EB9 0001 43E0 2680 508F 6000 0008 4240 6000 0006 303C 0001"},
        {"movciz,70000,t,0,4", "343C 1170 3200 6700 0008 3682 6000 0008 4240 6000 0006 303C 0001"},
        {"xicazz,a,9,5", "247C 000A 1CA2 323C 0005 343C 000C 363C 000D 0512 6600 0010 0712 6600 000A 0240 0000 6000 "
                         "0006 0240 0001"},
        {"otlizz,b,0,0\nbrazzz", "05D2 3200 6600 0006 303C 0001"},
    };
    for (const auto& [text, words] : cases)
        EXPECT_THAT(ImageOf(text), testing::EndsWith(Hex(words) + "4ef900010500")) << text;
}

/// The 146 names in the order of their indices, by the rules that number them.
std::vector<std::string> OpcodeNames()
{
    std::vector<std::string> names;
    const auto add = [&names](std::initializer_list<const char*> mnemonics, std::initializer_list<const char*> types) {
        for (const char* mnemonic : mnemonics) {
            for (const char* type : types)
                names.push_back(std::string(mnemonic) + type);
        }
    };
    const auto arithmetic = {"iif", "icf", "cif", "fif", "iff", "cff", "fcf", "iii",
                             "ici", "cii", "fii", "ifi", "cfi", "fci", "ffi", "fff"};
    add({"xic", "xio"}, {"fzz", "izz", "azz"});
    add({"osr"}, {"izz"});
    add({"equ", "neq", "les", "leq", "grt", "geq"}, {"iiz", "fiz", "ffz", "ifz", "icz", "fcz"});
    add({"ote", "otl"}, {"fzz", "izz", "azz"});
    add({"otu"}, {"fzz", "izz"});
    add({"ton", "tof", "rto", "ctu", "ctd"}, {"izz"});
    add({"res"}, {"fzz", "izz", "azz"});
    add({"add", "sub", "mul", "div"}, arithmetic);
    add({"mov"}, {"iiz", "ciz", "fiz", "ifz", "cfz", "ffz"});
    add({"bra"}, {"zzz"});
    add({"xpy"}, arithmetic);
    return names;
}

/// How many words an opcode's prologue has: 3 for each address, 2 for each word and 3 for the float it loads.
int PrologueLength(const std::string& name)
{
    const std::map<std::string, int> bitsAndActions = {
        {"xicfzz", 3}, {"xicizz", 5}, {"xicazz", 9}, {"xiofzz", 3},  {"xioizz", 5}, {"xioazz", 9},
        {"osrizz", 5}, {"otefzz", 3}, {"oteizz", 5}, {"oteazz", 0},  {"otlfzz", 3}, {"otlizz", 5},
        {"otlazz", 4}, {"otufzz", 3}, {"otuizz", 5}, {"tonizz", 8},  {"tofizz", 8}, {"rtoizz", 5},
        {"ctuizz", 8}, {"ctdizz", 8}, {"resfzz", 3}, {"resizz", 6},  {"resazz", 3}, {"moviiz", 6},
        {"movciz", 5}, {"movfiz", 6}, {"movifz", 6}, {"movcfz", 11}, {"movffz", 6}, {"brazzz", 0}};
    if (bitsAndActions.contains(name))
        return bitsAndActions.at(name);
    const std::string types = name.substr(3);
    if (types == "icz")
        return 5;
    if (types[2] == 'z') // The other comparisons load two addresses, or an address and a float.
        return 6;
    // Arithmetic loads three things: addresses, or a constant of the destination's type.
    return types.find('c') == std::string::npos || types[2] == 'f' ? 9 : 8;
}

TEST(Passes, KnowEveryOpcodeByItsIndex)
{
    const std::vector<std::string> names = OpcodeNames();
    ASSERT_EQ(names.size(), 146U);
    std::string text;
    for (const std::string& name : names)
        text += name + ",";
    ASSERT_EQ(RunFirstPass(text), "Ok");

    const QByteArray opcodes = ReadFile("ldrlist.bin");
    const QByteArray prologues = ReadFile("regovhd.bin");
    const auto entry = [](const QByteArray& file, std::size_t index) {
        return static_cast<unsigned char>(file[int(2 * index)]) | static_cast<unsigned char>(file[int(2 * index + 1)])
                                                                      << 8;
    };
    for (std::size_t index = 0; index < names.size(); ++index) {
        EXPECT_EQ(entry(opcodes, index), index) << names[index];
        // The first instruction also sets the rung condition.
        EXPECT_EQ(entry(prologues, index), PrologueLength(names[index]) + (index == 0 ? 2 : 0)) << names[index];
    }
    EXPECT_EQ(entry(ReadFile("totldrin.bin"), 0), 146);
}

TEST(Passes, TolerateTheFormOfTheText)
{
    const std::string image = ImageOf("movciz,5,t,1,4\r\ntonizz,t,1,3,20\r\nequicz,t,1,4,7\r\n");
    for (const char* text : {"movciz,5,t,1,4\ntonizz,t,1,3,20\nequicz,t,1,4,7",
                             "\r\nmovciz,5,t,1,4,\r\n\r\ntonizz,t,1,0,20,\r\nequicz,t,1,4,7.9,\r\n",
                             "mov,5,movciz,t,1,4\ntonizz,t,1,3,+20\nequicz,t,1,2,7\n"})
        EXPECT_EQ(ImageOf(text), image) << text;
}

TEST(Passes, HandOverInSixFiles)
{
    ASSERT_EQ(RunFirstPass("geqfcz,v,1,0,2,brazzz,xpyfff\r\n"), "Ok");
    const auto padded = [](const char* hex, int size) { return QByteArray::fromHex(hex).leftJustified(size, '\0'); };
    QByteArray operands;
    for (const char character : std::string_view(",v,1,0,2,,\n"))
        operands.append(character).append(3, '\0');

    EXPECT_TRUE(ReadFile("uafs.bin") == operands.append(4, '\xFF').leftJustified(131072, '\0'));
    EXPECT_TRUE(ReadFile("ldrlist.bin") == padded("2A00 8100 9100", 6000));
    EXPECT_TRUE(ReadFile("newrung.bin") == padded("0100 0200 0000 0100", 6000));
    EXPECT_TRUE(ReadFile("regovhd.bin") == padded("0800 0000 0900", 6000));
    EXPECT_EQ(ReadFile("totldrin.bin"), padded("0300 0300", 4));
    const QByteArray slotBytes = ReadFile("hugebuff.bin");
    EXPECT_EQ(slotBytes.size(), 600000);
    EXPECT_EQ(slotBytes.left(18), padded("3C30 0100 7C22 0A00 0000 3C28 803F 0000 0032", 18));
    EXPECT_EQ(slotBytes.mid(200, 200), padded("0032 0066 0600 3C30 0100", 200));
}

TEST(Passes, Take3000InstructionsAndNoMore)
{
    const std::string text = Repeated("xioizz,b,0,0,xioizz,b,0,1,addici,n,0,6,1,n,0,6\r\n", 1000);
    rig::TDataMemory memory;
    Load(text).Scan(memory);
    EXPECT_EQ(memory.Word("n,0,6"), 1000);

    EXPECT_EQ(Assemble(text + "brazzz\r\n"), "Total # of ldr instrs > 3000");
}

TEST(Passes, TheFirstRefusesABadText)
{
    EXPECT_EQ(RunPass(1), "Can't open input file");
    const std::pair<std::string, const char*> cases[] = {
        {"", "Total # of ldr instrs = 0"},
        {"xic,i,0,0\r\n", "Total # of ldr instrs = 0"},
        {"XICFZZ,i,0,0\r\n", "Ladder function not in library"},
        {"otuazz,a,0,0\r\n", "Ladder function not in library"},
        {"brazzz" + Repeated(",", 32768), "Operand text too long"},
        {"xicizz,b,0,0,brazzz," + Repeated("xicizz,b,0,0,", 1171), "Branch too long"},
    };
    for (const auto& [text, status] : cases)
        EXPECT_EQ(Assemble(text), status);
    EXPECT_FALSE(Exists("hugebuff.bin"));

    EXPECT_EQ(Assemble("brazzz" + Repeated(",", 32767)), "Ok");
}

TEST(Passes, TheSecondRefusesOperandsThatWouldReachOtherData)
{
    EXPECT_EQ(Assemble(std::string(Example) + "xicfzz,c,1024,0\r\n"),
              "Rung 2, xicfzz: C,1024,0 is outside the unit's address map");
    for (const char* operand : {"d,0,27", "d,1,7", "d,16,0", "i,1,8", "i,0,16", "o,0,8", "t,64,3", "t,0,5", "n,0,3",
                                "b,256,0", "b,-1,0", "v,128,0", "a,64,0", "g,4,0", "g,0,20", "b,4294967296,0"})
        EXPECT_THAT(Assemble(std::string("moviiz,") + operand + ",t,0,4\r\n"), HasSubstr("outside")) << operand;
    for (const char* text : {"oteazz,a,0,0", "otlazz,a,0,0", "otefzz,i,0,0", "oteizz,o,0,0", "osrizz,c,0,0",
                             "xicfzz,v,0,0", "xicfzz,g,0,1", "xicizz,b,0,16", "tonizz,n,0,3,5", "moviiz,t,0,4,d,0,0",
                             "moviiz,x,0,4,t,0,4", "moviiz, t,0,4,t,0,4", "addiii,t,0,4,t,0,4", "xicfzz"})
        EXPECT_THAT(Assemble(text), testing::StartsWith("Rung 1, ")) << text;
    EXPECT_TRUE(Exists("hugebuff.bin"));
}

TEST(Passes, TheSecondRefusesDamagedFiles)
{
    ASSERT_EQ(RunFirstPass(std::string(Example) + "xicizz,b,0,2,brazzz,xicizz,b,0,3,oteizz,b,0,4\r\n"), "Ok");
    for (const QString& name : IntermediateFiles) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray sound = ReadFile(name);
        QFile::remove(HomePath(name));
        EXPECT_EQ(RunPass(2), "Can't open " + name.toStdString());

        QList<QByteArray> damaged = {sound.chopped(1), QByteArray(sound.size(), '\x7F')};
        if (name == "hugebuff.bin") {
            // A word of the first template, and the displacement of the branch in the second rung.
            for (const int at : {10, 2 * (400 + 2)})
                damaged += QByteArray(sound).replace(at, 1, "\x02");
        }
        if (name == "uafs.bin" || name == "totldrin.bin" || name == "regovhd.bin")
            damaged += QByteArray(sound.size(), '\0');
        for (const QByteArray& content : damaged) {
            WriteFile(name, content);
            EXPECT_EQ(RunPass(2), name.toStdString() + " is damaged");
        }
        EXPECT_FALSE(Exists("pump.Lod"));
        WriteFile(name, sound);
    }
    EXPECT_EQ(RunPass(2), "Ok");
}

TEST(Passes, RandomBytesGiveAFailureStatus)
{
    std::minstd_rand random;
    for (const int size : {10, 300, 5000, 200000}) {
        std::string noise(size, '\0');
        std::ranges::generate(noise, std::ref(random));
        EXPECT_NE(Assemble(noise), "Ok");
        EXPECT_NE(Assemble("addiii" + noise), "Ok");
    }
}

TEST(Passes, ReportAFileThatCannotBeWritten)
{
    const auto statusWithout = [](const QString& name) {
        QFile::remove(HomePath(name));
        QDir().mkpath(HomePath(name));
        const std::string first = RunFirstPass(Example);
        const std::string status = first == "Ok" ? RunPass(2) : first;
        QDir().rmdir(HomePath(name));
        return status;
    };
    for (const QString& name : IntermediateFiles + QStringList{"ladder.tmp"})
        EXPECT_EQ(statusWithout(name), "Can't open " + name.toStdString());
    EXPECT_EQ(statusWithout("pump.Lod"), "Can't open *.LOD");
    EXPECT_EQ(statusWithout("pump.hex"), "Ok");

    QFile::remove(HomePath("rungbuild1.STT"));
    QDir().mkpath(HomePath("rungbuild1.STT"));
    EXPECT_EQ(RunProgram("rungbuild1", {"pump"}).exitCode, 1);
}

TEST(Passes, NeedOneProgramName)
{
    const std::pair<QStringList, const char*> cases[] = {{{}, "No command line param\r\n"},
                                                         {{"a", "b"}, "No command line param\r\n"},
                                                         {{QString(252, 'a')}, "Program name too long\r\n"}};
    for (const QString program : {"rungbuild1", "rungbuild2"}) {
        for (const auto& [arguments, status] : cases) {
            EXPECT_EQ(RunProgram(program, arguments).exitCode, 1);
            EXPECT_STREQ(ReadFile(program + ".STT").constData(), status);
        }
    }
}

} // namespace
} // namespace telvo::test
