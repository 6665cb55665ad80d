#include "platform/tables/table.h"
#include "platform/tables/table_files.h"
#include "tests/platform/tables/sample_table.h"
#include "tests/support/files.h"
#include "tests/support/process.h"

#include <gmock/gmock.h>

#include <csignal>

namespace telvo::test {
namespace {

int NoSpace()
{
    errno = ENOSPC;
    return -1;
}

QString Integrity(const TTable& table)
{
    return table.Query("SELECT * FROM pragma_integrity_check")->at(0)[0].ToText();
}

/// Fills the disk at the first write, then at the second and so on, until `work` gets through.
void FillDiskAtEveryWrite(const auto& work, const std::function<void()>& checkAfterFailure)
{
    for (int allowed = 0;; ++allowed) {
        const auto result = [&] {
            const TDiskFault fault(allowed, NoSpace, false);
            return work();
        }();
        if (result) {
            EXPECT_GT(allowed, 0);
            return;
        }
        ASSERT_EQ(result.Failure().kind, TableError::DiskFull) << result.Message().toStdString();
        checkAfterFailure();
    }
}

TEST(TableDurability, TwoProcessesCreateAndAppendAtOnceAndLoseNothing)
{
    TProcess first("table_peer", {"append", HomePath("Log.db"), "0", "100"});
    TProcess second("table_peer", {"append", HomePath("Log.db"), "1000", "100"});
    first.ReadLine();
    second.ReadLine();
    first.WriteLine("go");
    second.WriteLine("go");
    EXPECT_EQ(first.Wait(4 * Patience), 0);
    EXPECT_EQ(second.Wait(4 * Patience), 0);
    const QString check = "SELECT COUNT(DISTINCT Code), COUNT(DISTINCT Num), MAX(Num) FROM Log; PRAGMA integrity_check";
    EXPECT_EQ(RunProgram("sqlite3", {"Log.db", check}).output, "200|200|200\nok\n");
}

TEST(TableDurability, AKillAtAnyPointOfAMoveNeitherLosesNorDoublesARow)
{
    SampleTable(HomePath("Live.db"), 50);
    SampleTable(HomePath("Archive.db"), 0);
    const QByteArray live = ReadFile("Live.db");
    const QByteArray archive = ReadFile("Archive.db");

    std::set<std::int64_t> movedWhenKilled;
    for (int changes = 0;; ++changes) {
        const QString folder = HomePath(QString::number(changes));
        WriteFile(folder + "/Live.db", live);
        WriteFile(folder + "/Archive.db", archive);
        const int exitCode =
            RunProgram("table_peer", {"move", folder + "/Live.db", folder + "/Archive.db", QString::number(changes)})
                .exitCode;

        // Each is opened alone, as the next program would.
        const TTable target = *TTable::Open(folder + "/Archive.db", TableAccess::ReadOnly);
        const TTable source = *TTable::Open(folder + "/Live.db", TableAccess::ReadOnly);
        const std::int64_t moved = *target.Count();
        ASSERT_THAT(moved, testing::AnyOf(0, 30)) << changes;
        ASSERT_EQ(*source.Count(), 50 - moved) << changes;
        ASSERT_EQ(*source.Count({"Code < 30"}), 30 - moved) << changes;
        ASSERT_EQ(Integrity(source) + Integrity(target), "okok") << changes;
        if (exitCode == 0)
            break;
        ASSERT_EQ(exitCode, -SIGKILL);
        movedWhenKilled.insert(moved);
    }
    EXPECT_THAT(movedWhenKilled, testing::ElementsAre(0, 30));
}

TEST(TableDurability, AFullDiskIsReportedAndChangesNothing)
{
    const QString path = HomePath("Log.db");
    FillDiskAtEveryWrite([&] { return CreateTable(path, SampleSchema()); },
                         [] { EXPECT_THAT(ListFolder(), testing::IsEmpty()); });

    TTable table = *TTable::Open(path);
    table.InsertAll(std::array{SampleRow(0)}).OrThrow();
    FillDiskAtEveryWrite(
        [&] {
            return table.InsertAll(std::vector{SampleRow(1), SampleRow(2)}, OnDuplicate::Skip);
        },
        [&] {
            EXPECT_EQ(*table.Count(), 1);
            EXPECT_EQ(Integrity(table), "ok");
        });

    const QString copy = SampleTable(HomePath("Copy.db"), 7).Path();
    FillDiskAtEveryWrite([&] { return CopyTable(path, copy); }, [&] { EXPECT_EQ(*TTable::Open(copy)->Count(), 7); });
    EXPECT_EQ(*TTable::Open(copy)->Count(), 3);
}

} // namespace
} // namespace telvo::test
