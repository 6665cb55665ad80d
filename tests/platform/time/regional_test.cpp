#include "platform/core/date_time.h"
#include "tests/support/fake_time.h"
#include "tests/support/process.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

using namespace std::chrono_literals;

TEST(Regional, FormatsIgnoreADecimalCommaAndASkippedHour)
{
    const QTemporaryDir locales;
    const RunResult built = RunProgram("localedef", {"-i", "de_DE", "-f", "ISO-8859-1", locales.filePath("de_DE")});
    ASSERT_EQ(built.exitCode, 0) << built.errors.toStdString();

    const QString plain = RunProgram("time_probe", {}, {{{"LC_ALL", "C"}, {"TZ", "UTC"}}}).output;
    const QString german =
        RunProgram("time_probe", {}, {{{"LOCPATH", locales.path()}, {"LC_ALL", "de_DE"}, {"TZ", "Europe/Berlin"}}})
            .output;

    const QString formats = "1234.50 1,234.50 1234.5\n2.125\ncomma refused\n"
                            "Sunday, March 31, 2024 2:30:00 AM\n828239400\n2024-03-31 02:30:00.000\n02:30\n";
    // The first line is the C library's, and shows that the locale was in force.
    EXPECT_EQ(plain, "0.5\n" + formats);
    EXPECT_EQ(german, "0,5\n" + formats);
}

TEST(Regional, UnderFakeTimeEveryWaitSpeedsUpAndOnlyWallTimeFollowsSummerTime)
{
    const DateTime start(2024, 3, 31, 1, 30);
    ProcessOptions options{FakeTimeEnvironment(start, 1000)};
    options.environment["TZ"] = "Europe/Berlin";

    const QStringList lines = RunProgram("time_probe", {"wait"}, options).output.split('\n', Qt::SkipEmptyParts);

    ASSERT_EQ(lines.size(), 3);
    const DateTime end = DateTime::FromIso(lines[1]).value();
    const std::chrono::milliseconds waited(lines[2].toLongLong());
    EXPECT_GE(DateTime::FromIso(lines[0]).value(), start);
    EXPECT_GE(waited, 30min);
    EXPECT_GE(end, DateTime(2024, 3, 31, 3, 0));
    EXPECT_LT(end, start + 24h);
}

} // namespace
} // namespace telvo::test
