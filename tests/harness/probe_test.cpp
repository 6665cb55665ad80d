#include "platform/core/result.h"
#include "tests/support/files.h"
#include "tests/support/process.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

/// The checkout that `./run` built this program in, and the preset it built: `./run` builds the preset `name` in
/// `build-name`, and the default one in `build`, and puts the tests' programs in its `tests/bin`. Only the presets
/// that the checkout's CMakePresets.json runs tests of build probes. A program that lies anywhere else cannot be told
/// which checkout and preset would build a probe beside it, which fails the test that asks.
struct Checkout {
    QString folder;
    QString preset;
};

/// The names of the test presets in the checkout's CMakePresets.json; none where it cannot be read.
QStringList TestPresetsOf(const QString& checkout)
{
    QFile file(checkout + "/CMakePresets.json");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const QJsonValue preset : QJsonDocument::fromJson(file.readAll())["testPresets"].toArray())
        names << preset["name"].toString();
    return names;
}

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
    const QString preset = name == "build" ? "default" : name.mid(6);
    const QStringList presets = TestPresetsOf(folder);
    if (!presets.contains(preset))
        throw Exception(QString("This program lies in %1, a build folder of the preset \"%2\", which is not one of "
                                "the presets whose tests CMakePresets.json runs (%3), so ./run probe would not build "
                                "its probes beside it. Build and run it with ./run test, or ./run probe")
                            .arg(programsFolder, preset, presets.join(", ")));
    return {folder, preset};
}

Checkout ThisCheckout()
{
    return CheckoutOf(TestProgramsFolder());
}

TEST(Probe, KnowsTheCheckoutOnlyOfABuildFolderThatRunMakes)
{
    const QString checkout = ScratchPath("checkout");
    WriteScript(checkout + "/run", {});
    // The fuzzing preset builds no tests, and so has no test preset.
    const QByteArray presets = R"({"configurePresets": [{"name": "default"}, {"name": "asan"}, {"name": "asan-debug"},
                                                        {"name": "fuzz"}],
                                   "testPresets": [{"name": "default"}, {"name": "asan"}, {"name": "asan-debug"}]})";
    WriteFile(checkout + "/CMakePresets.json", presets);
    for (const char* build :
         {"build", "build-asan", "build-asan-debug", "build-fuzz", "build-old", "built", "elsewhere/build"})
        QDir().mkpath(checkout + '/' + build + "/tests/bin");
    WriteScript(ScratchPath("no_presets/run"), {});
    WriteFile(ScratchPath("no_run/CMakePresets.json"), presets);
    for (const char* other : {"no_presets", "no_run"})
        QDir().mkpath(ScratchPath(QString(other) + "/build/tests/bin"));

    const Checkout plain = CheckoutOf(checkout + "/build/tests/bin");
    EXPECT_EQ(plain.folder, QDir(checkout).canonicalPath());
    EXPECT_EQ(plain.preset, "default");
    EXPECT_EQ(CheckoutOf(checkout + "/build-asan/tests/bin").preset, "asan");
    EXPECT_EQ(CheckoutOf(checkout + "/build-asan-debug/tests/bin").preset, "asan-debug");
    const struct {
        QString folder;
        const char* said;
    } strays[] = {
        {checkout + "/built/tests/bin", "which is not the tests/bin of a build"},
        {checkout + "/elsewhere/build/tests/bin", "which is not the tests/bin of a build"},
        {ScratchPath("no_run/build/tests/bin"), "which is not the tests/bin of a build"},
        {checkout + "/build-fuzz/tests/bin",
         "a build folder of the preset \"fuzz\", which is not one of the presets whose tests CMakePresets.json runs "
         "(default, asan, asan-debug)"},
        {checkout + "/build-old/tests/bin", "a build folder of the preset \"old\", which is not one of the presets"},
        {ScratchPath("no_presets/build/tests/bin"), "a build folder of the preset \"default\", which is not one of"},
    };
    for (const auto& [folder, said] : strays)
        EXPECT_THAT([&] { CheckoutOf(folder); }, testing::ThrowsMessage<Exception>(testing::HasSubstr(said)))
            << folder.toStdString();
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
    // Programs of an earlier run would pass for this run's: the probes must build them again.
    const QStringList programs = {TestProgramsFolder() + "/probe_tests-harness-probes-first_side",
                                  TestProgramsFolder() + "/probe_tests-harness-probes-second_side"};
    for (const QString& program : programs) {
        QFile::remove(program);
        ASSERT_FALSE(QFileInfo::exists(program)) << program.toStdString();
    }
    TProcess first(checkout.folder + "/run", {"probe", "tests/harness/probes/first_side.cpp"}, options);
    TProcess second(checkout.folder + "/run", {"probe", "tests/harness/probes/second_side.cpp"}, options);

    constexpr std::chrono::minutes BuildAndRun{4};
    EXPECT_EQ(first.Wait(BuildAndRun), 0);
    EXPECT_EQ(second.Wait(BuildAndRun), 0);
    for (const QString& program : programs)
        EXPECT_TRUE(QFileInfo::exists(program)) << program.toStdString();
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
