#include "kits/utility/telvo_utl.h"

#include "platform/core/clock.h"
#include "platform/core/result.h"
#include "platform/core/timer.h"
#include "tests/support/files.h"
#include "tests/support/process.h"
#include "tests/support/test_clock.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QStandardPaths>

#include <gmock/gmock.h>

#include <limits>

namespace telvo {
namespace {

using namespace std::chrono_literals;
using test::HomePath;

TEST(TelvoUtl, OnlyThePumpingDelayServesTimers)
{
    TestClock clock;
    clock.SetSpeed(100);
    int ticks = 0;
    Timer timer(0ms, [&] { ++ticks; });
    timer.Start();
    const Instant start = Clock::Now();
    Delay(250ms, DelayMode::Block);
    EXPECT_GE(Clock::Since(start), 250ms);
    EXPECT_EQ(ticks, 0);

    // From here on time passes only if the timer runs inside the wait.
    clock.SetSpeed(0);
    QObject::connect(&timer, &Timer::Fired, [&] { clock.Advance(1s); });
    Delay(3s, DelayMode::PumpMessages);
    EXPECT_GE(ticks, 3);
}

TEST(TelvoUtl, ReadsItsOwnVersionAndThrowsForAFileWithoutOne)
{
    const QString library = QCoreApplication::applicationDirPath() + "/../../bin\\TelvoUtl.dll";
    EXPECT_EQ(GetAppVersion(library), "1.0.0.17");
    test::WriteFile("text.exe", "1.0.0.17");
    EXPECT_THROW(GetAppVersion(HomePath("text.exe")), Exception);
    EXPECT_THROW(GetAppVersion(HomePath("missing.exe")), Exception);
}

TEST(TelvoUtl, TheDesktopOpensARegisteredFileWithTheProgramAndItsHome)
{
    const QString program = "a \"b\" $c `d` 'e'/viewer";
    test::WriteScript(program, R"(echo "$TELVO_HOME|$1" > "$1.opened")");
    test::WriteFile("Tank 1.7KF", "screen");
    ASSERT_TRUE(RegExtension("7KF", HomePath(program)));

    const QString file = HomePath("Tank 1.7KF");
    const test::RunResult opened = test::RunProgram("gio", {"open", file}, {.environment = {{"TELVO_HOME", "/"}}});
    ASSERT_EQ(opened.exitCode, 0) << opened.errors.toStdString();
    ASSERT_TRUE(test::WaitFor([&] { return !test::ReadLines(file + ".opened").isEmpty(); }));
    EXPECT_EQ(test::ReadLines(file + ".opened").first(), QDir::cleanPath(HomePath(".")) + '|' + file);
}

TEST(TelvoUtl, RefusesARegistrationThatCouldNotWork)
{
    test::WriteScript("viewer", "");
    test::WriteScript("two\nlines", "");
    EXPECT_FALSE(RegExtension("../ldr", HomePath("viewer")));
    EXPECT_FALSE(RegExtension("ldr", HomePath("missing")));
    EXPECT_FALSE(RegExtension("ldr", HomePath("two\nlines")));
    test::WriteFile(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/mime", "no folder");
    EXPECT_FALSE(RegExtension("ldr", HomePath("viewer")));
}

TEST(TelvoUtl, KnowsOnlyTheKeysOfBuiltInComponents)
{
    EXPECT_TRUE(RegKeyExists("Software\\Classes\\STRIP.STRIPCtrl.1"));
    EXPECT_FALSE(RegKeyExists("SOFTWARE\\CLASSES\\OTHER.Ctrl.1"));
}

TEST(TelvoUtl, ReadsDataPoints)
{
    EXPECT_TRUE(IsUAFValid("T, 63,4,60"));
    EXPECT_FALSE(IsUAFValid("T,64,0"));
    EXPECT_FALSE(IsUAFValid("None"));

    EXPECT_EQ(GetUAFParam("T,0, 3,60", 3), 3);
    EXPECT_EQ(GetUAFParam("B,0,$F", 3), 15);
    EXPECT_EQ(GetUAFParam("T,0,3,60", 4), 60);
    for (const int field : {-1, 0, 1, 4})
        EXPECT_EQ(GetUAFParam("T,1,3", field), 0) << field;
}

TEST(TelvoUtl, FormatsLiveValuesWithoutNoise)
{
    const std::pair<double, const char*> cases[] = {
        {-0.0, "0"}, {-12, "-12"}, {0.1F, "0.1"}, {2.0 / 3, "0.6666667"}, {4294967295.0, "4294967295"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FormatNumber(value), text);
    EXPECT_LT(FormatNumber(std::numeric_limits<float>::max()).size(), 15);
}

TEST(TelvoUtl, StretchesABitmapOverTheRectangleAndNoFurther)
{
    QImage bitmap(2, 1, QImage::Format_RGB32);
    bitmap.setPixelColor(0, 0, Qt::red);
    bitmap.setPixelColor(1, 0, Qt::blue);
    QImage page(100, 100, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter canvas(&page);
    PrintBitmap(canvas, QRect(10, 20, 80, 30), bitmap);
    EXPECT_EQ(page.pixelColor(10, 20), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(89, 49), QColor(Qt::blue));
    EXPECT_EQ(page.pixelColor(90, 50), QColor(Qt::white));
}

TEST(TelvoUtl, TakesPathsAsSettingsSpellThem)
{
    EXPECT_EQ(RemoveFileExt("Faxs\\a.b.apf"), "Faxs\\a.b");
    EXPECT_EQ(RemoveFileExt("v1.2\\name"), "v1.2\\name");

    const auto restore = qScopeGuard([before = QDir::currentPath()] { QDir::setCurrent(before); });
    test::WriteFile("Ladder/Data/here", "");
    EXPECT_TRUE(ChangeDir(HomePath(".") + "\\ladder\\DATA\\"));
    EXPECT_FALSE(ChangeDir("missing"));
    EXPECT_TRUE(QFile::exists("here"));
}

} // namespace
} // namespace telvo
