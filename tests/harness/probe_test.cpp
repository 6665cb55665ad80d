#include "platform/core/result.h"
#include "tests/support/files.h"
#include "tests/support/process.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

/// The checkout that `./run` built this program in, and the preset it built: `./run` builds the preset `name` in
/// `build-name`, and the default one in `build`, and puts the tests' programs in its `tests/bin`. A program that lies
/// anywhere else cannot be told which checkout and preset would build a probe beside it, which fails the test that
/// asks.
struct Checkout {
    QString folder;
    QString preset;
};

Checkout CheckoutOf(const QString& programsFolder)
{
    const QFileInfo build(QDir(programsFolder + "/../..").canonicalPath());
    const QString name = build.fileName();
    const QString folder = build.dir().canonicalPath();
    if ((name != "build" && !name.startsWith("build-")) || !QFileInfo(folder + "/run").isExecutable())
        throw Exception(QString("This program lies in %1, which is not the tests/bin of a build folder that ./run "
                                "makes (build, or build-PRESET, beside the checkout's run), so ./run probe would not "
                                "build its probes beside it. Build and run it with ./run test, or ./run probe")
                            .arg(programsFolder));
    return {folder, name == "build" ? "default" : name.section('-', 1)};
}

Checkout ThisCheckout()
{
    return CheckoutOf(TestProgramsFolder());
}

TEST(Probe, KnowsTheCheckoutOnlyOfABuildFolderThatRunMakes)
{
    const QString checkout = ScratchPath("checkout");
    WriteScript(checkout + "/run", {});
    for (const char* build : {"build", "build-asan", "built", "elsewhere/build"})
        QDir().mkpath(checkout + '/' + build + "/tests/bin");
    QDir().mkpath(ScratchPath("no_run/build/tests/bin"));

    const Checkout plain = CheckoutOf(checkout + "/build/tests/bin");
    EXPECT_EQ(plain.folder, QDir(checkout).canonicalPath());
    EXPECT_EQ(plain.preset, "default");
    EXPECT_EQ(CheckoutOf(checkout + "/build-asan/tests/bin").preset, "asan");
    for (const QString& stray : {checkout + "/built/tests/bin", checkout + "/elsewhere/build/tests/bin",
                                 ScratchPath("no_run/build/tests/bin")})
        EXPECT_THAT([&] { CheckoutOf(stray); },
                    testing::ThrowsMessage<Exception>(testing::HasSubstr("which is not the tests/bin of a build")))
            << stray.toStdString();
}

TEST(Probe, RefusesWhatItCannotBuildAndSaysWhy)
{
    const Checkout checkout = ThisCheckout();
    const QString odd = ScratchPath("a;b/odd_test.cpp");
    QDir().mkpath(QFileInfo(odd).path());
    WriteFile(odd, {});
    const struct {
        QString file;
        const char* said;
    } cases[] = {
        {"", "there is no file \"\""},
        {"tests/ladder/editr/upload_test.cpp", "there is no file"},
        {"tests/ladder/editor", "is a folder"},
        {"tests/ladder/editor/editor_fixture.h", "is not a test file"},
        {"tests/ladder/editor/sketch.cpp", "is one of the sources that its folder builds"},
        {"tests/dialer/program/paging_terminal.cpp", "is one of the sources that its folder builds"},
        {"bench/support/bench_main.cpp", "is the main of a program"},
        {odd, "a character in its path that the build cannot take"},
    };
    for (const auto& [file, said] : cases) {
        TProcess probe(checkout.folder + "/run", {"probe", file},
                       {.environment = {{"PRESET", checkout.preset}}, .workingFolder = checkout.folder});
        EXPECT_EQ(probe.Wait(), 2) << file.toStdString();
        EXPECT_THAT(probe.Errors().toStdString(), testing::HasSubstr(said)) << file.toStdString();
    }
}

/// Two probes that each pass only while the other runs, built and run at once as from two terminals: each builds
/// into a program of its own, the builds take turns, and the runs overlap. Whether the builds took turns is read from
/// a log that a `cmake` in front of the real one keeps: each build ends before the next begins.
TEST(Probe, TwoBuiltAndRunAtOnceFromTwoShellsBothPass)
{
    const Checkout checkout = ThisCheckout();
    const QString cmake = QStandardPaths::findExecutable("cmake");
    ASSERT_FALSE(cmake.isEmpty());
    const QString front = ScratchPath("front");
    const QString log = ScratchPath("builds.log");
    QDir().mkpath(front);
    WriteScript(front + "/cmake", QString("echo \"begins $$\" >>'%1'\n"
                                          "'%2' \"$@\"\n"
                                          "status=$?\n"
                                          "echo \"ends $$\" >>'%1'\n"
                                          "exit $status\n")
                                      .arg(log, cmake)
                                      .toUtf8());

    const QString meeting = ScratchPath("meeting");
    QDir().mkpath(meeting);
    const ProcessOptions options{.environment = {{"PRESET", checkout.preset},
                                                 {"JOBS", "2"},
                                                 {"TELVO_PROBE_MEETING", meeting},
                                                 {"PATH", front + ':' + qEnvironmentVariable("PATH")}},
                                 .workingFolder = checkout.folder};
    TProcess first(checkout.folder + "/run", {"probe", "tests/harness/probes/first_side.cpp"}, options);
    TProcess second(checkout.folder + "/run", {"probe", "tests/harness/probes/second_side.cpp"}, options);

    constexpr std::chrono::minutes BuildAndRun{4};
    EXPECT_EQ(first.Wait(BuildAndRun), 0);
    EXPECT_EQ(second.Wait(BuildAndRun), 0);
    for (const char* program : {"probe_tests-harness-probes-first_side", "probe_tests-harness-probes-second_side"})
        EXPECT_TRUE(QFileInfo::exists(TestProgramsFolder() + '/' + program)) << program;
    EXPECT_THAT(first.Errors().toStdString(), testing::HasSubstr("probe_tests-harness-probes-first_side"));

    // Each line that begins a build is followed by the one that ends it.
    const QStringList lines = QString(ReadFile(log)).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 4) << lines.join(", ").toStdString();
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        EXPECT_TRUE(lines[i].startsWith("begins ")) << lines.join(", ").toStdString();
        EXPECT_EQ(lines[i + 1], QString(lines[i]).replace("begins", "ends")) << lines.join(", ").toStdString();
    }
}

} // namespace
} // namespace telvo::test
