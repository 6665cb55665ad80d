#include "platform/mappings/named_mapping.h"

#include "platform/core/folders.h"
#include "tests/support/process.h"

#include <QDir>

#include <gmock/gmock.h>

namespace telvo {
namespace {

using test::TProcess;
using testing::HasSubstr;
using testing::IsEmpty;

QStringList SharedMemoryObjects()
{
    return QDir("/dev/shm").entryList({QFileInfo(RuntimeFolder()).fileName() + '*'}, QDir::Files);
}

void FillWithOnes(std::span<std::byte> bytes)
{
    std::ranges::fill(bytes, std::byte{1});
}

TEST(NamedMapping, IsInitialisedOnceAndLivesUntilItsLastHolderGoes)
{
    auto creator = TNamedMapping::OpenOrCreate("a/b", 100, FillWithOnes).Value();
    creator->Bytes()[99] = std::byte{7};
    auto joiner = TNamedMapping::OpenOrCreate("a/b", 50, FillWithOnes).Value();
    EXPECT_TRUE(creator->WasCreated());
    EXPECT_FALSE(joiner->WasCreated());
    ASSERT_EQ(joiner->Size(), 100U);
    EXPECT_EQ(joiner->Bytes()[0], std::byte{1});

    creator.reset();
    EXPECT_EQ(TNamedMapping::Open("a/b").Value()->Bytes()[99], std::byte{7});
    joiner.reset();
    EXPECT_THAT(SharedMemoryObjects(), IsEmpty());
}

TEST(NamedMapping, AFailedOpenCreatesNothing)
{
    EXPECT_THAT(TNamedMapping::Open("absent").Message().toStdString(), HasSubstr("no program holds it"));
    EXPECT_FALSE(TNamedMapping::OpenOrCreate("absent", 0));
    EXPECT_FALSE(TNamedMapping::Replace("absent", 0));
    EXPECT_FALSE(TNamedMapping::OpenOrCreate("absent", static_cast<std::size_t>(-1)));
    EXPECT_FALSE(TNamedMapping::OpenOrCreate(QString(300, 'x'), 1));
    EXPECT_THAT(SharedMemoryObjects(), IsEmpty());
}

TEST(NamedMapping, GrowsUnderItsEarlierHolders)
{
    const auto small = TNamedMapping::OpenOrCreate("table", 1, FillWithOnes).Value();
    const std::span<std::byte> earlierView = small->Bytes();
    const auto large = TNamedMapping::OpenOrCreate("table", 1'079'121).Value();
    EXPECT_EQ(large->Bytes().front(), std::byte{1});
    large->Bytes().front() = large->Bytes().back() = std::byte{9};

    EXPECT_EQ(small->Size(), 1U);
    ASSERT_TRUE(small->Refresh());
    EXPECT_EQ(small->Size(), 1'079'121U);
    EXPECT_EQ(small->Bytes().back(), std::byte{9});
    EXPECT_EQ(earlierView.front(), std::byte{9});
}

TEST(NamedMapping, AReplacementLeavesTheLastOneToItsHolders)
{
    auto last = TNamedMapping::OpenOrCreate("transfer", 50, FillWithOnes).Value();
    const auto next = TNamedMapping::Replace("transfer", 20).Value();
    EXPECT_EQ(next->Bytes()[0], std::byte{0});
    EXPECT_EQ(last->Bytes()[49], std::byte{1});

    last.reset();
    EXPECT_EQ(TNamedMapping::Open("transfer").Value()->Size(), 20U);
}

TEST(NamedMapping, IsGoneAfterEveryHolderIsKilled)
{
    TProcess first("mapping_holder", {"block"});
    ASSERT_EQ(first.ReadLine(), "created");
    TProcess second("mapping_holder", {"block"});
    ASSERT_EQ(second.ReadLine(), "opened");
    first.Ask("count");
    first.Ask("lock");
    first.Kill();
    EXPECT_EQ(second.Ask("count"), "400");
    EXPECT_TRUE(TNamedMapping::Open("block"));

    second.Kill();
    const auto next = TNamedMapping::OpenOrCreate("block", 2).Value();
    EXPECT_TRUE(next->WasCreated());
    EXPECT_EQ(next->Size(), 2U);
    EXPECT_EQ(next->Bytes()[0], std::byte{0});
}

TEST(NamedMapping, TheNextStartClearsWhatACrashLeft)
{
    const auto held = TNamedMapping::OpenOrCreate("held", 1).Value();
    TProcess crashed("mapping_holder", {"abandoned"});
    crashed.ReadLine();
    crashed.Kill();

    EXPECT_EQ(test::RunProgram("mapping_holder", {"another"}).exitCode, 0);
    EXPECT_EQ(SharedMemoryObjects().size(), 1);
    EXPECT_TRUE(TNamedMapping::Open("held"));
}

TEST(NamedMapping, RacingProcessesShareOneMappingAndOneLock)
{
    std::vector<std::unique_ptr<TProcess>> racers;
    for (int index = 0; index < 4; ++index)
        racers.push_back(std::make_unique<TProcess>("mapping_holder", QStringList{"block"}));
    QStringList starts;
    for (const auto& racer : racers)
        starts << racer->ReadLine();
    EXPECT_EQ(starts.count("created"), 1);

    for (const QString command : {"churn", "count"}) {
        for (const auto& racer : racers)
            racer->WriteLine(command);
        for (const auto& racer : racers)
            racer->ReadLine();
    }
    EXPECT_EQ(racers.front()->Ask("read"), "800");

    for (const auto& racer : racers)
        racer->CloseInput();
    for (const auto& racer : racers)
        EXPECT_EQ(racer->Wait(), 0);
    EXPECT_THAT(SharedMemoryObjects(), IsEmpty());
}

} // namespace
} // namespace telvo
