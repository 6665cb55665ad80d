#include "tests/support/process.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace telvo::test {
namespace {

/// Two probes that each pass only while the other runs, built and run at once as from two terminals: each builds
/// into a program of its own, the builds take turns, and the runs overlap.
TEST(Probe, TwoBuiltAndRunAtOnceFromTwoShellsBothPass)
{
    // `./run` builds the preset `name` in `build-name`, and the default one in `build`.
    const QString buildFolder = QDir(TestProgramsFolder() + "/../..").canonicalPath();
    const QString folderName = QFileInfo(buildFolder).fileName();
    const QString preset = folderName == "build" ? "default" : folderName.section('-', 1);
    if (QFileInfo(buildFolder).dir().canonicalPath() != QDir(TELVO_SOURCE_FOLDER).canonicalPath() ||
        (folderName != "build" && !folderName.startsWith("build-")))
        GTEST_SKIP() << buildFolder.toStdString() << " is not a build folder that ./run makes";

    const QString meeting = ScratchPath("meeting");
    QDir().mkpath(meeting);
    const ProcessOptions options{
        .environment = {{"PRESET", preset}, {"JOBS", "2"}, {"TELVO_PROBE_MEETING", meeting}, {"CCACHE_DISABLE", "1"}},
        .workingFolder = TELVO_SOURCE_FOLDER};
    TProcess first(TELVO_SOURCE_FOLDER "/run", {"probe", "tests/harness/probes/first_side.cpp"}, options);
    TProcess second(TELVO_SOURCE_FOLDER "/run", {"probe", "tests/harness/probes/second_side.cpp"}, options);

    constexpr std::chrono::minutes BuildAndRun{4};
    EXPECT_EQ(first.Wait(BuildAndRun), 0);
    EXPECT_EQ(second.Wait(BuildAndRun), 0);
    for (const char* program : {"probe_first_side", "probe_second_side"})
        EXPECT_TRUE(QFileInfo::exists(TestProgramsFolder() + '/' + program)) << program;
}

} // namespace
} // namespace telvo::test
