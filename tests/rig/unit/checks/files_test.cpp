#include "tests/rig/unit/checks/master.h"
#include "tests/support/files.h"
#include "tests/support/process.h"
#include "tests/support/wait.h"

namespace telvo::rig {
namespace {

using UnitFiles = WithMaster;

QByteArray Letters(int count)
{
    QByteArray text;
    for (int index = 0; index < count; ++index)
        text += static_cast<char>('a' + index % 23);
    return text;
}

QByteArray Assembled(const QByteArray& rungs)
{
    test::WriteFile("pump.dat", rungs);
    test::RunProgram("rungbuild1", {"pump"});
    test::RunProgram("rungbuild2", {"pump"});
    return QByteArray::fromHex(test::ReadFile("pump.Lod"));
}

TEST_F(UnitFiles, TheDataLogFollowsTheFirmwaresLayoutAndItsReset)
{
    unit.SetLoggedPoints({"I,0,3", "V,12,0"});
    std::vector<LogRecord> records;
    QByteArray stream;
    for (std::uint32_t number = 0; number < 50; ++number) {
        records.push_back({number * 60, {static_cast<float>(number), -1}});
        stream += AsLong(number * 60) + AsFloat(static_cast<float>(number)) + AsFloat(-1);
    }
    unit.AppendRecords(records);
    EXPECT_EQ(Read(at::LoggedPoints, 12), Hex("10000030 6000C000 00000000"));
    EXPECT_EQ(Read(at::RecordsUsed, 4), AsLong(50));

    EXPECT_EQ(Download(14, 4, 600), stream);
    EXPECT_EQ(ReadRecord(12, 0, 244) + ReadRecord(4, 0, 244), "");
    EXPECT_EQ(ReadRecord(15, 0, 3), Hex("01 0000 00"));
    unit.SetValidPackets(2);
    EXPECT_EQ(ReadRecord(15, 0, 3), Hex("00 0001 00"));

    unit.SetVersions(5.2F, 4.1F);
    EXPECT_EQ(Download(12, 4, 600), stream);
    EXPECT_EQ(ReadRecord(14, 0, 244) + ReadRecord(15, 0, 3), "");

    unit.AppendRecords({{9999, {1, 2}}});
    Write(at::LogReset, Hex("0100"));
    EXPECT_EQ(unit.Long(at::RecordsUsed), 1);
    EXPECT_EQ(ReadRecord(12, 0, 4), AsLong(9999));
    Write(at::LogReset, Hex("0200"));
    EXPECT_EQ(unit.Long(at::RecordsUsed), 0);
}

TEST_F(UnitFiles, TheEventLogKeepsTheLastThousand)
{
    const QByteArray entries = Letters(6 * 1003);
    unit.AppendEvents(entries);
    EXPECT_EQ(Download(13, 5, 6000), entries.right(6000));
}

TEST_F(UnitFiles, AnUploadSurvivesRepeatsButNotGaps)
{
    const QByteArray firmware = Letters(2 * 244 + 13);
    EXPECT_TRUE(WriteRecord(2, 0, firmware.left(244)));
    EXPECT_FALSE(WriteRecord(3, 2, firmware.mid(488)));
    EXPECT_TRUE(WriteRecord(2, 1, firmware.mid(244, 244)) && WriteRecord(2, 1, firmware.mid(244, 244)));
    EXPECT_EQ(unit.Uploaded(Upload::CommFirmware), "");
    EXPECT_TRUE(WriteRecord(3, 2, firmware.mid(488)) && WriteRecord(3, 2, firmware.mid(488)));

    EXPECT_EQ(unit.Uploaded(Upload::CommFirmware), firmware + '\0');
    EXPECT_EQ(unit.Uploaded(Upload::ControlFirmware), "");
}

TEST_F(UnitFiles, ACProgramCompilesAndRunsAsScripted)
{
    const QByteArray source = Letters(1001);
    unit.SetCompileResult(1, 7);
    unit.HoldCProgram();
    ASSERT_TRUE(UploadFile(Upload::CSource, source));
    EXPECT_EQ(unit.Word(at::CResult), 32);
    unit.HoldCProgram(false);
    EXPECT_EQ(unit.Word(at::CCompiling), 3);
    EXPECT_EQ(Read(at::CResult, 4), Hex("0001 0007"));
    Write(at::CEnable, AsWord(1));
    EXPECT_EQ(unit.Word(at::CRunning), 0);

    unit.SetCompileResult(NoErrors);
    ASSERT_TRUE(UploadFile(Upload::CSource, source));
    EXPECT_EQ(unit.Word(at::CSize), 1001);
    EXPECT_EQ(Download(8, 8, 1001), source + '\0');
    Write(at::CEnable, AsWord(1));
    EXPECT_EQ(unit.Word(at::CRunning), 1);

    unit.SetRunResult(11, 3);
    Write(at::CEnable, AsWord(2));
    ASSERT_TRUE(test::WaitFor([&] { return unit.Word(at::CRunning) == 0; }));
    EXPECT_EQ(Read(at::CResult, 4), Hex("000B 0003"));
}

TEST_F(UnitFiles, AnUploadedLadderRunsOverTheRegisters)
{
    ASSERT_TRUE(UploadFile(Upload::LadderImage, Assembled("xicfzz,i,0,0,ctuizz,n,2,5,3\r\n"
                                                          "xicizz,n,2,2,tonizz,t,4,3,2\r\n"
                                                          "xicizz,t,4,2,otefzz,o,0,1\r\n")));
    const auto pulse = [&] {
        unit.Measure(0, 1);
        unit.Measure(0, 0);
    };
    pulse();
    Write(at::LadderEnable, AsWord(1));
    EXPECT_EQ(unit.Word(at::LadderRunning), 1);
    for (int count = 0; count < 3; ++count)
        pulse();

    EXPECT_EQ(Read(at::Counter(2), 6), Hex("0004 0003 0003"));
    EXPECT_TRUE(test::WaitFor([&] { return unit.Float(at::Point(17).value) == 1; }));
    EXPECT_EQ(Read(at::Timer(4), 6), Hex("0005 0002 0002"));

    ASSERT_TRUE(UploadFile(Upload::LadderImage, Hex("4AFC")));
    Write(at::LadderEnable, AsWord(1));
    EXPECT_EQ(unit.Word(at::LadderRunning), 2);
    EXPECT_NE(unit.LadderFault(), "");
}

struct UnitDemo : WithMaster {
    UnitDemo() : WithMaster({.demo = true}) {}
};

TEST_F(UnitDemo, HasAHistoryAndGoesOnChanging)
{
    EXPECT_EQ(unit.Text(at::UnitName, at::NameSize), "Mill Creek Pump Station");
    EXPECT_GE(unit.Long(at::RecordsUsed), 240);
    // The start, then the first storm's high level.
    const QByteArray events = ReadRecord(13, 0, 12);
    EXPECT_EQ(events.mid(4, 2) + events.mid(10, 2), Hex("0100 2300"));

    const float inflow = unit.Float(at::Point(1).value);
    EXPECT_TRUE(test::WaitFor([&] { return unit.Float(at::Point(1).value) != inflow; }));
}

} // namespace
} // namespace telvo::rig
