#include "tests/ladder/assembler/assembling.h"

#include <gmock/gmock.h>

#include <map>

namespace telvo::test {
namespace {

using rig::TDataMemory;

/// One scan for each digit of `input`, which B,0,0 takes. Returns the bit `output` after each.
std::string Trace(rig::TProcessor& processor, TDataMemory& memory, std::string_view input, const char* output)
{
    std::string trace;
    for (const char level : input) {
        memory.SetBit("b,0,0", level == '1');
        processor.Scan(memory);
        trace += memory.Bit(output) ? '1' : '0';
    }
    return trace;
}

TEST(Logic, ContactsReadTheirPoint)
{
    for (const std::string point : {"i,0,9", "o,3,7", "c,1023,0", "g,2,0", "b,3,12", "b,3,4", "t,63,2", "n,5,4"}) {
        SCOPED_TRACE(point);
        const bool isBit = point.find_first_of("btn") == 0;
        const std::string rest = (isBit ? "izz," : "fzz,") + point;
        auto processor = Load("xic" + rest + ",oteizz,b,0,0\r\nxio" + rest + ",oteizz,b,0,15\r\n");

        TDataMemory memory;
        for (const bool on : {false, true, false}) {
            isBit ? memory.SetBit(point, on) : memory.SetFloat(point, on);
            processor.Scan(memory);
            EXPECT_EQ(memory.Word("b,0,0"), on ? 1 : INT16_MIN);
        }
    }
}

TEST(Logic, CoilsFollowOrLatchUnlessForced)
{
    auto processor = Load("xicizz,b,0,0,otefzz,o,0,0,otlfzz,o,0,1,otlizz,b,1,9\r\n"
                          "xicizz,b,0,1,otufzz,o,0,1,otuizz,b,1,9\r\n"
                          "xicizz,b,0,2,resfzz,o,0,1\r\n");
    TDataMemory memory;
    const auto scan = [&](int inputs) {
        memory.SetWord("b,0,0", inputs);
        processor.Scan(memory);
        return std::vector<float>{memory.Float("o,0,0"), memory.Float("o,0,1"), float(memory.Bit("b,1,9"))};
    };
    const auto force = [&](int flag) {
        for (const char* point : {"o,0,0", "o,0,1"})
            memory.SetWord(TDataMemory::Address(point) + TDataMemory::ForcedFlag, flag);
    };
    using testing::ElementsAre;

    EXPECT_THAT(scan(0b001), ElementsAre(1, 1, 1));
    EXPECT_THAT(scan(0b000), ElementsAre(0, 1, 1));
    EXPECT_THAT(scan(0b010), ElementsAre(0, 0, 0));
    force(0x0100);
    EXPECT_THAT(scan(0b001), ElementsAre(0, 0, 1));
    force(0);
    EXPECT_THAT(scan(0b001), ElementsAre(1, 1, 1));
    force(0x0100);
    EXPECT_THAT(scan(0b110), ElementsAre(1, 1, 0));
    force(0);
    EXPECT_THAT(scan(0b100), ElementsAre(0, 0, 0));
}

TEST(Logic, AOneShotIsTrueForOneScan)
{
    auto processor = Load("xicizz,b,0,0,osrizz,b,7,11,oteizz,b,1,0\r\n");
    TDataMemory memory;
    EXPECT_EQ(Trace(processor, memory, "0111010011", "b,1,0"), "0100010010");
}

TEST(Logic, BranchesAreAlternatives)
{
    auto processor = Load("xicizz,b,0,0,xioizz,b,0,1,brazzz,xicizz,b,0,2,grticz,b,0,0,15,brazzz,xicizz,b,0,3,"
                          "oteizz,b,1,0\r\n");
    TDataMemory memory;
    for (int inputs = 0; inputs < 32; ++inputs) {
        memory.SetWord("b,0,0", inputs);
        processor.Scan(memory);
        EXPECT_EQ(memory.Bit("b,1,0"), (inputs & 3) == 1 || ((inputs & 4) && inputs > 15) || (inputs & 8)) << inputs;
    }
}

TEST(Logic, TimersKeepTheirStatusAndAccumulator)
{
    enum { Enabled = 1, Timing = 2, Done = 4, OffDelay = 8 };
    struct Step {
        bool rung;
        bool expired; ///< The firmware counts, and changes the done bit at the preset.
        int status;
        int accumulator; ///< It is 7 before each scan.
    };
    const std::map<std::string, std::vector<Step>> timers = {
        {"tonizz",
         {{false, false, 0, 0},
          {true, false, Enabled | Timing, 7},
          {true, true, Enabled | Done, 7},
          {false, false, 0, 0}}},
        {"rtoizz",
         {{true, false, Enabled | Timing, 7},
          {false, false, 0, 7},
          {true, true, Enabled | Done, 7},
          {false, false, Done, 7}}},
        {"tofizz",
         {{true, false, OffDelay | Enabled | Done, 0},
          {false, false, OffDelay | Timing | Done, 7},
          {false, true, OffDelay, 7}}},
    };
    for (const auto& [name, steps] : timers) {
        SCOPED_TRACE(name);
        auto processor = Load("xicizz,b,0,0," + name + ",t,4,3,250\r\n");
        TDataMemory memory;
        for (const Step& step : steps) {
            memory.SetBit("b,0,0", step.rung);
            memory.SetWord("t,4,3", 0);
            memory.SetWord("t,4,4", 7);
            if (step.expired)
                memory.SetBit("t,4,2", name != "tofizz");
            processor.Scan(memory);
            EXPECT_EQ(memory.Word("t,4,0"), step.status);
            EXPECT_EQ(memory.Word("t,4,3"), 250);
            EXPECT_EQ(memory.Word("t,4,4"), step.accumulator);
        }
    }
}

TEST(Logic, CountersCountEdgesWrapAndReset)
{
    auto up = Load("xicizz,b,0,0,ctuizz,n,2,5,3\r\nxicizz,b,0,1,resizz,n,2,0,resazz,a,9,0\r\n");
    auto down = Load("xicizz,b,0,0,ctdizz,n,2,5,-1\r\n");
    TDataMemory memory;

    EXPECT_EQ(Trace(up, memory, "11010010", "n,2,2"), "00000011");
    EXPECT_EQ(memory.Word("n,2,6"), 3);

    memory.SetWord("n,2,6", INT16_MAX);
    EXPECT_EQ(Trace(up, memory, "01", "n,2,3"), "01");
    EXPECT_EQ(memory.Word("n,2,6"), INT16_MIN);
    EXPECT_EQ(memory.Word(TDataMemory::AlarmResetAddress(9)), 0);

    memory.SetWord("b,0,0", 0b10);
    up.Scan(memory);
    EXPECT_EQ(memory.Word("n,2,0"), 0);
    EXPECT_EQ(memory.Word("n,2,6"), 0);
    EXPECT_EQ(memory.Word(TDataMemory::AlarmResetAddress(9)), 1);

    EXPECT_EQ(Trace(down, memory, "011010", "n,2,2"), "111100");
    EXPECT_EQ(memory.Word("n,2,6"), -2);

    memory.SetWord("n,2,6", INT16_MIN);
    EXPECT_EQ(Trace(down, memory, "01", "n,2,4"), "01");
    EXPECT_EQ(memory.Word("n,2,6"), INT16_MAX);
}

TEST(Logic, EveryOperandReadsItsOwnAddress)
{
    TDataMemory memory;
    for (int offset = 0; offset < 0x4000; offset += 2)
        memory.SetWord(offset, offset);

    std::vector<std::string> operands;
    for (const char source : std::string_view("abcdginotv")) {
        for (const int group : {0, 1, 3, 15, 16, 63, 127, 255, 1023}) {
            for (int element = 0; element < 27; ++element) {
                try {
                    TDataMemory::Address(source, group, element);
                    operands.push_back(source + ("," + std::to_string(group)) + "," + std::to_string(element));
                } catch (const std::out_of_range&) {
                }
            }
        }
    }
    ASSERT_GT(operands.size(), 400U);

    // The copies go to variables that no operand above names.
    const auto copyOf = [](std::size_t index) { return "c," + std::to_string(300 + index) + ",0"; };
    std::string text;
    for (std::size_t index = 0; index < operands.size(); ++index)
        text += "moviiz," + operands[index] + "," + copyOf(index) + "\r\n";
    Load(text).Scan(memory);

    for (std::size_t index = 0; index < operands.size(); ++index)
        EXPECT_EQ(memory.Word(copyOf(index)), TDataMemory::Address(operands[index])) << operands[index];
}

TEST(Logic, TheEmulatorCatchesWhatWouldCrashAUnit)
{
    const std::map<std::string, std::string> programs = {{"loop", "6000fffe"},
                                                         {"unbalanced stack", "42a7"},
                                                         {"division by zero", "424181c1"},
                                                         {"unknown routine", "4eb900014400"},
                                                         {"stray write", "42b9000b0000"}};
    TDataMemory memory;
    for (const auto& [fault, code] : programs) {
        rig::TProcessor processor(rig::DecodeLoadImage(code + "4ef900010500"));
        EXPECT_THROW(processor.Scan(memory), rig::ProcessorFault) << fault;
    }
}

} // namespace
} // namespace telvo::test
