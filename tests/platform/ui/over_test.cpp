// A window marked to open over the operator's window, shown while the operator works in the program itself or while no
// window has the keyboard, in a program of several main windows, under a real window manager.

#include "tests/gui/program.h"
#include "tests/support/display.h"
#include "tests/support/process.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

namespace telvo::test {
namespace {

QString WindowTitled(const QString& title)
{
    for (const QString& id : Stacking()) {
        if (RunProgram("xdotool", {"getwindowname", id}).output.trimmed() == title)
            return id;
    }
    return {};
}

/// The window that a window is transient for, or 0.
QString TransientFor(const QString& window)
{
    // "WM_TRANSIENT_FOR(WINDOW): window id # 0x400005"
    const QString told = RunProgram("xprop", {"-id", window, "WM_TRANSIENT_FOR"}).output;
    return QString::number(told.section('#', 1).trimmed().toULong(nullptr, 16));
}

QString ActiveWindow()
{
    const QString told = RunProgram("xprop", {"-root", "_NET_ACTIVE_WINDOW"}).output;
    return QString::number(told.section('#', 1).trimmed().toULong(nullptr, 16));
}

bool StandsAbove(const QString& upper, const QString& lower)
{
    const QStringList stacking = Stacking();
    return stacking.contains(upper) && stacking.contains(lower) && stacking.indexOf(upper) > stacking.indexOf(lower);
}

struct Shown {
    QString main;
    QString unit;
};

Shown ProgramInFrontAtUnit(const TDisplay& display, int number)
{
    Shown shown;
    display.Activate("^Unit 12$");
    shown.main = WindowTitled("Over Main");
    shown.unit = display.Activate(QString("^Unit %1$").arg(number));
    return shown;
}

// Where the operator works in the program itself, a marked window keeps the owner it has, such as the unit window of a
// wait, and one without an owner goes with the program's main window, the first shown, whatever the order in which Qt
// lists the program's many main windows.
TEST(OverTheOperatorsWindow, WhereTheOperatorWorksInTheProgramAWindowKeepsItsOwnerElseTheMainWindowIsTheFirstShown)
{
    const TDisplay display({1024, 768});
    TGuiProgram program("over_program");
    const Shown shown = ProgramInFrontAtUnit(display, 7);
    program.Process().WriteLine("wait 7");
    QString wait;
    ASSERT_TRUE(WaitFor([&] { return !(wait = WindowTitled("Wait 7")).isEmpty() && ActiveWindow() == wait; }));
    EXPECT_EQ(TransientFor(wait), shown.unit);
    EXPECT_TRUE(WaitFor([&] { return StandsAbove(wait, shown.unit) && StandsAbove(shown.unit, shown.main); }))
        << "the main window is raised over the unit window";
    SaveScreenshot(display, "WaitOverItsUnitWindow");
    program["dlgWait7"].Press("Escape");
    EXPECT_TRUE(WaitFor([&] { return ActiveWindow() == shown.unit; })) << "the keyboard goes elsewhere";

    program.Process().WriteLine("box 7");
    QString box;
    ASSERT_TRUE(WaitFor([&] { return !(box = WindowTitled("Box 7")).isEmpty(); }));
    EXPECT_EQ(TransientFor(box), shown.main);
    program["dlgBox7"].Press("Escape");
}

// Where the desktop names no window that has the keyboard, a marked window raises no other: it stands over its own
// owner, or alone, and never over the program's main window. (A modal one takes the keyboard, which none had.)
TEST(OverTheOperatorsWindow, WhereNoWindowHasTheKeyboardAWindowOpensWithoutItAndRaisesNoMainWindow)
{
    const TDisplay display({1024, 768});
    TGuiProgram program("over_program");
    const Shown shown = ProgramInFrontAtUnit(display, 7);
    // As in the moment after the window that had the keyboard went.
    const auto noneHasTheKeyboard = [] {
        RunProgram("xprop", {"-root", "-f", "_NET_ACTIVE_WINDOW", "32x", "-set", "_NET_ACTIVE_WINDOW", "0"});
        return WaitFor([] { return ActiveWindow() == "0"; });
    };
    ASSERT_TRUE(noneHasTheKeyboard());
    program.Process().WriteLine("box 7");
    QString box;
    ASSERT_TRUE(WaitFor([&] { return !(box = WindowTitled("Box 7")).isEmpty(); }));
    EXPECT_FALSE(Stacking().contains(TransientFor(box))) << "the box stands over a window of the program";
    SaveScreenshot(display, "BoxWhileNoWindowHasTheKeyboard");
    EXPECT_TRUE(StandsAbove(shown.unit, shown.main)) << "the main window is raised with the box";
    program["dlgBox7"].Press("Escape");
    ASSERT_TRUE(WaitFor([&] { return WindowTitled("Box 7").isEmpty(); }));

    ASSERT_TRUE(noneHasTheKeyboard());
    program.Process().WriteLine("wait 7");
    QString wait;
    ASSERT_TRUE(WaitFor([&] { return !(wait = WindowTitled("Wait 7")).isEmpty(); }));
    EXPECT_EQ(TransientFor(wait), shown.unit);
    EXPECT_TRUE(StandsAbove(shown.unit, shown.main)) << "the main window is raised with the wait";
}

// While the operator works in another program, a box that a marked window brings up, as the ladder upload tells how it
// failed, stands above the operator's window and leaves the keyboard there.
TEST(OverTheOperatorsWindow, ABoxOfAWindowOverTheOperatorsWindowLeavesTheKeyboardThere)
{
    const TDisplay display({1024, 768});
    TGuiProgram program("over_program");
    display.Activate("^Unit 12$");
    TGuiProgram other("sample_program");
    const QString operators = display.Activate("^Sample$");
    program.Process().WriteLine("wait 7");
    QString wait;
    ASSERT_TRUE(WaitFor([&] { return !(wait = WindowTitled("Wait 7")).isEmpty() && ActiveWindow() == operators; }));
    program.Process().WriteLine("notice 7");
    QString box;
    ASSERT_TRUE(WaitFor([&] { return !(box = WindowTitled("Notice 7")).isEmpty(); }));
    EXPECT_EQ(TransientFor(box), operators);
    EXPECT_TRUE(WaitFor([&] { return ActiveWindow() == operators && StandsAbove(box, operators); }))
        << "the box keeps the keyboard";
    SaveScreenshot(display, "NoticeOverTheOperatorsWindow");
}

} // namespace
} // namespace telvo::test
