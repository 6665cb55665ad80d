#include "tests/gui/driver.h"
#include "tests/support/wait.h"

#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace telvo::test {
namespace {

constexpr char Question[] = "Delete unit 3?\nIts logs stay.";

QMessageBox::StandardButton Ask(const QString& text)
{
    return QMessageBox::question(nullptr, "Units", text);
}

TEST(Driver, AnswersABoxWhoseTextAPatternMatchesOverQuestionMarksAndLineBreaks)
{
    TGui gui;
    for (const char* pattern : {"Delete unit *?", "*3?\nIts*", "Delete*stay.", "unit 3?\nIts logs"}) {
        gui.Answer(pattern, "Yes");
        EXPECT_EQ(Ask(Question), QMessageBox::Yes) << pattern;
    }
    EXPECT_EQ(gui.Messages(), QStringList(4, Question));
}

TEST(Driver, AScriptWhoseWindowNeverComesHoldsUpNoneAfterIt)
{
    EXPECT_NONFATAL_FAILURE(
        {
            TGui gui;
            gui.When("frmNeverShown", [](const TControl&) {});
            gui.Answer("Stop the pump", "Yes");
            gui.Answer("Start the pump", "No");
            EXPECT_EQ(Ask("Start the pump?"), QMessageBox::No);
            EXPECT_EQ(Ask("Stop the pump?"), QMessageBox::Yes);
        },
        "The scripted window never came: frmNeverShown");
}

TEST(Driver, ADialogThatNobodyCanAnswerFailsTheTestBeforeItsPatienceRunsOut)
{
    // Opened while the test waits, as by a timer of the program under test: below it the test cannot go on.
    const QDeadlineTimer patience(Patience);
    EXPECT_NONFATAL_FAILURE(
        {
            TGui gui;
            bool closed = false;
            QTimer::singleShot(0, [&] {
                Ask("Delete unit 3?");
                closed = true;
            });
            EXPECT_TRUE(WaitFor([&] { return closed; }));
        },
        "Nobody answered QMessageBox");
    EXPECT_FALSE(patience.hasExpired());
}

} // namespace
} // namespace telvo::test
