#include "manager/base/core/application.h"
#include "manager/base/core/message_box.h"
#include "manager/base/windows/prompts.h"
#include "manager/base/windows/timed_box.h"
#include "platform/ui/desktop.h"
#include "tests/gui/driver.h"
#include "tests/manager/base/recorder/recorder.h"
#include "tests/support/files.h"
#include "tests/support/test_clock.h"
#include "tests/support/wait.h"

#include <QApplication>
#include <QTreeView>

#include <gmock/gmock.h>

#include <thread>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;
using test::TControl;

TEST(MessageBoxes, APostedBoxIsCutLoggedAndShownOnTheMainThreadButNotDuringShutdown)
{
    test::TOperatorRecorder seen;
    std::thread([] { PostMessageBox(QString(2000, 'x'), 5s, BoxButton::Retry, BoxType::Error); }).join();
    ASSERT_TRUE(test::WaitFor([&] { return !seen.boxes.empty(); }));

    SetShuttingDown(true);
    EXPECT_EQ(TimedMessageBox("late", NoTimeout, BoxButton::Ok, BoxType::Error), BoxResult::None);
    SetShuttingDown(false);
    const MessageBoxRequest posted{QString(1024, 'x'), 5s, BoxButton::Retry, BoxType::Error};
    EXPECT_THAT(seen.boxes, testing::ElementsAre(posted));
    EXPECT_THAT(seen.lines, testing::ElementsAre(posted.text, "late"));
}

TEST(MessageBoxes, EachWayOfEndingABoxHasItsResult)
{
    TestClock clock;
    test::TGui gui;
    const auto click = [](const char* button) { return [=](const TControl& box) { box[button].Click(); }; };
    const auto waitOut = [&](const TControl& box) {
        box.Screenshot("timed_box");
        clock.Advance(24s);
        test::PumpFor(50ms);
        ASSERT_TRUE(box.IsShown());
        // Above the program's own windows, and not above those of others.
        EXPECT_TRUE(StaysAboveOwnWindows(*QApplication::activeModalWidget()));
        EXPECT_FALSE(QApplication::activeModalWidget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        clock.Advance(1s);
    };
    const BoxButtons yesNo = BoxButton::Yes | BoxButton::No;
    const struct {
        BoxButtons buttons;
        test::TDriver::Script act;
        BoxResult result;
    } cases[] = {
        {yesNo | BoxButton::Cancel, click("No"), BoxResult::No},
        {yesNo | BoxButton::Help, click("Help"), BoxResult::Help},
        {yesNo, [](const TControl& box) { box.Press("Return"); }, BoxResult::Yes},
        {yesNo, [](const TControl& box) { box.Close(); }, BoxResult::Ok},
        {yesNo | BoxButton::Cancel, [](const TControl& box) { box.Press("Esc"); }, BoxResult::Cancel},
        {yesNo | BoxButton::Cancel, waitOut, BoxResult::Ok},
    };
    for (const auto& [buttons, act, result] : cases) {
        gui.When("Send the updates?", act);
        EXPECT_EQ(PresentMessageBox({"Send the updates?", 25s, buttons, BoxType::Confirmation}), result);
    }
}

TEST(Prompts, GiveTheChoiceOrWhatTheyStartedFrom)
{
    test::TGui gui;
    test::WriteFile("logos/a.png", "");
    test::WriteFile("other/b.png", "");
    const QString current = test::HomePath("logos/a.png");

    gui.AnswerFile(test::HomePath("other/b.png"));
    EXPECT_EQ(PromptOpenFile(current, "Logo"), test::HomePath("other/b.png"));
    gui.Answer("Logo", "Cancel");
    EXPECT_EQ(PromptOpenFile(current, "Logo"), current);

    gui.When("Select a directory:", [](const TControl& dialog) {
        dialog["lblDirectory"].WaitForText(test::HomePath("logos") + '/');
        // The folders are read in the background, and a click could land on a row that has moved meanwhile.
        const TControl folders = dialog["lstDirectory"];
        ASSERT_TRUE(test::WaitFor([&] {
            const QList<QStringList> rows = folders.Rows();
            return std::ranges::any_of(rows, [](const QStringList& row) { return row.value(0) == "other"; });
        }));
        folders.Press("Down");
        dialog["lblDirectory"].WaitForText(test::HomePath("other") + '/');
        dialog.Screenshot("select-directory");
        dialog["OK"].Click();
    });
    EXPECT_EQ(PromptDirectory(current), test::HomePath("other") + '/');
    gui.When("Select a directory:", [](const TControl& dialog) {
        dialog["cboDrive"].Pick("/");
        dialog["lblDirectory"].WaitForText("/");
        dialog["OK"].Click();
    });
    EXPECT_EQ(PromptDirectory(current), "/");
    gui.Answer("Select a directory:", "Cancel");
    EXPECT_EQ(PromptDirectory(current), test::HomePath("logos") + '/');
}

TEST(Prompts, TheDirectoryChooserOpensOnItsStartingFolderInView)
{
    test::TGui gui;
    // Many folders at each level, so that the starting one lies far below the first screenful.
    for (int folder = 0; folder < 60; ++folder) {
        test::WriteFile(QString("plants/p%1/.keep").arg(folder, 2, 10, QChar('0')), "");
        test::WriteFile(QString("plants/p47/u%1/.keep").arg(folder, 2, 10, QChar('0')), "");
    }
    const QString start = test::HomePath("plants/p47/u52");
    gui.When("Select a directory:", [&](const TControl& dialog) {
        dialog["lblDirectory"].WaitForText(start + '/');
        const auto* folders = QApplication::activeModalWidget()->findChild<QTreeView*>("lstDirectory");
        ASSERT_NE(folders, nullptr);
        // The folders are read in the background: the starting one must come into view when its rows are there.
        const auto shown = [&] {
            const QModelIndex current = folders->currentIndex();
            for (QModelIndex above = current.parent(); above != folders->rootIndex(); above = above.parent()) {
                if (!above.isValid() || !folders->isExpanded(above))
                    return false;
            }
            return current.data().toString() == "u52" && folders->selectionModel()->isSelected(current) &&
                   folders->viewport()->rect().contains(folders->visualRect(current));
        };
        ASSERT_TRUE(test::WaitFor(shown));
        // And it stays there once everything has been read and sorted.
        test::PumpFor(300ms);
        EXPECT_TRUE(shown());
        dialog.Screenshot("select-directory-start");
        dialog["OK"].Click();
    });
    EXPECT_EQ(PromptDirectory(start + "/unit.dat"), start + '/');
}

} // namespace
} // namespace telvo::manager
