#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "manager/shell/core/inactivity_watch.h"
#include "manager/shell/core/port_errors.h"
#include "manager/shell/core/unit_files.h"
#include "tests/manager/base/recorder/recorder.h"
#include "tests/support/files.h"
#include "tests/support/test_clock.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

class UnitFiles : public testing::Test {
protected:
    UnitFiles()
    {
        Settings().database.folder = test::HomePath("DB") + "/";
        for (const char* file : {"DB/1/7000.dat", "DB/1/7000.INI", "DB/1/cvar.dat", "DB/1/events.db", "DB/DATALOG_1.db",
                                 "DB/UAFMAP_1.db", "DB/DATALOG_10.db"})
            test::WriteFile(file, "x");
    }

    test::TOperatorRecorder recorder;
    UnitRow unit{.number = 1, .dir = test::HomePath("DB/1")};
};

TEST_F(UnitFiles, GoWithTheirDirectoryAndOtherUnitsKeepTheirs)
{
    EXPECT_THAT(DeleteUnitFiles(unit).errors, ElementsAre());
    EXPECT_THAT(test::ListFolder("DB"), ElementsAre("DATALOG_10.db"));
    EXPECT_FALSE(test::Exists("LostFound"));
}

TEST_F(UnitFiles, OfTheOperatorMoveToLostFoundAndNeverReplaceWhatIsThere)
{
    test::WriteFile("DB/1/greeting.wav", "first");
    EXPECT_TRUE(DeleteUnitFiles(unit).backupNotice.endsWith("backed up to " + test::HomePath("LostFound/1") + "."));
    EXPECT_THAT(test::ListFolder("LostFound/1"), ElementsAre("greeting.wav"));

    test::WriteFile("DB/1/greeting.wav", "second");
    EXPECT_TRUE(DeleteUnitFiles(unit).errors.value(0).contains("Moving Directory"));
    EXPECT_EQ(test::ReadFile("LostFound/1/greeting.wav"), "first");
    EXPECT_EQ(test::ReadFile("DB/1/greeting.wav"), "second");
}

using AcceptanceUnitFiles = UnitFiles;

TEST_F(AcceptanceUnitFiles, OfTheManagerAloneAreNoReasonToKeepTheDirectory)
{
    // What a unit that was ever opened leaves in its directory.
    for (const char* file : {"DB/1/webstat.ini", "DB/1/pw"})
        test::WriteFile(file, "x");
    const UnitDeletion deletion = DeleteUnitFiles(unit);
    EXPECT_THAT(deletion.errors, ElementsAre());
    EXPECT_EQ(deletion.backupNotice, "");
    EXPECT_FALSE(test::Exists("LostFound"));
    EXPECT_THAT(test::ListFolder("DB"), ElementsAre("DATALOG_10.db"));
}

TEST_F(UnitFiles, OfAUnitWithoutADirectoryAreOnlyItsTables)
{
    test::WriteFile("UNKNOWN/7000.dat", "x");
    test::WriteFile("7000.dat", "x");
    const QString before = QDir::currentPath();
    QDir::setCurrent(test::HomePath("."));
    for (const char* dir : {"", "UNKNOWN"})
        EXPECT_THAT(DeleteUnitFiles({.number = 1, .dir = dir}).errors, ElementsAre());
    QDir::setCurrent(before);
    EXPECT_TRUE(test::Exists("UNKNOWN/7000.dat") && test::Exists("7000.dat"));
    EXPECT_THAT(test::ListFolder("DB"), ElementsAre("1", "DATALOG_10.db"));
}

TEST(InactivityWatch, ExpiresOnceAndOnlyWhileTheMouseRests)
{
    TestClock clock;
    const test::TOperatorRecorder recorder;
    Settings().options = {.useTimeout = true, .timeout = 5min};
    QPoint cursor;
    int looks = 0;
    int expiries = 0;
    TInactivityWatch watch([&] { return ++looks, cursor; });
    QObject::connect(&watch, &TInactivityWatch::Expired, [&] { ++expiries; });
    watch.Arm();

    const auto expiriesAfter = [&](std::chrono::seconds span, bool moved) {
        cursor.rx() += moved;
        looks = 0;
        clock.Advance(span);
        EXPECT_TRUE(test::WaitFor([&] { return looks > 0; }));
        return expiries;
    };
    EXPECT_EQ(expiriesAfter(6min, true), 0);
    EXPECT_EQ(expiriesAfter(5min, false), 0);
    EXPECT_EQ(expiriesAfter(1s, false), 1);
    EXPECT_EQ(expiriesAfter(20min, false), 1);
    EXPECT_EQ(expiriesAfter(1s, true), 1);
    EXPECT_EQ(expiriesAfter(6min, false), 2);
}

TEST(PortErrors, WithCodesOutsideTheTablesAreLoggedByNumber)
{
    const test::TOperatorRecorder recorder;
    LogPortError({2, PortError::LineErrorReceiving}, 8);
    LogPortError({2, PortError::LineErrorSending}, 9);
    LogPortError({5, PortError::WrongReply}, 0);
    EXPECT_THAT(recorder.lines, ElementsAre("Receive Error on port 2: transmit queue is full",
                                            "Transmit Error on port 2: 9 is unknown", "Port 5: Unknown Error 6,0"));
}

} // namespace
} // namespace telvo::manager
