// Every menu entry and button of each program's main window, and of the manager's unit window and C editor, one after
// another, as an operator new to the suite would try them: each must open something, change something, say something or
// be disabled, must not be a feature still to come, and must leave the program answering. What it opened is closed
// again with Escape or the title bar's button before the next.

#include "tests/e2e/walk/walks.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

TEST(EveryCommand, OfTheManager)
{
    WalkOfTheManager();
}

TEST(EveryCommand, OfTheManagersUnitWindow)
{
    WalkOfTheManagersUnitWindow();
}

TEST(EveryCommand, OfTheManagersCEditor)
{
    WalkOfTheManagersCEditor();
}

TEST(EveryCommand, OfTheDialer)
{
    WalkOfTheDialer();
}

TEST(EveryCommand, OfTheScreenProgram)
{
    WalkOfTheScreenProgram();
}

TEST(EveryCommand, OfTheLadderEditor)
{
    WalkOfTheLadderEditor();
}

TEST(EveryCommand, OfTheDataLogViewer)
{
    WalkOfTheDataLogViewer();
}

TEST(EveryCommand, OfTheEventLogViewer)
{
    WalkOfTheEventLogViewer();
}

TEST(EveryCommand, OfTheDeliveryClientWhichHasNone)
{
    WalkOfTheDeliveryClientWhichHasNone();
}

TEST(EveryCommand, OfTheUpgrader)
{
    WalkOfTheUpgrader();
}

} // namespace
} // namespace telvo::test
