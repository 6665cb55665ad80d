#include "tests/gui/driver.h"
#include "tests/support/wait.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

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

TEST(Driver, AnswersADialogAndNeverTheMainWindowBeneathIt)
{
    TGui gui;
    QMainWindow main;
    main.setWindowTitle("Units");
    main.show();
    bool watched = false;
    gui.Answer("*", "Yes");
    gui.Answer("Units", "Yes");
    // Runs only once the scripts before it have passed the main window by.
    gui.When("Units", [&](const TControl&) { watched = true; });
    ASSERT_TRUE(WaitFor([&] { return watched; }));
    EXPECT_EQ(Ask("Delete unit 3?"), QMessageBox::Yes);
    EXPECT_EQ(Ask("Delete unit 4?"), QMessageBox::Yes);
}

TEST(Driver, AScriptThatWaitsInABoxLetsTheBoxsOwnLoopGoOn)
{
    TGui gui;
    QDialog box;
    box.setWindowTitle("Logon");
    box.setModal(true);
    auto* state = new QLabel("Who?");
    state->setObjectName("lblState");
    auto* send = new QPushButton("Send");
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(state);
    layout->addWidget(send);
    bool sent = false;
    QObject::connect(send, &QPushButton::clicked, [&] { sent = true; });
    gui.When("Logon", [](const TControl& logon) {
        logon["Send"].Click();
        logon["lblState"].WaitForText("Granted");
        logon.Close();
    });
    box.show();
    // The box's own loop, as a wait that serves events has it: it looks at what it waits for between events.
    while (!sent)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    state->setText("Granted");
    while (box.isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    gui.WaitForAnswers();
}

TEST(Driver, ClicksARowOfATreesTopLevelBeforeANestedOneOfTheSameCaption)
{
    TGui gui;
    QTreeWidget tree;
    tree.setObjectName("properties");
    auto* font = new QTreeWidgetItem(&tree, {"Font"});
    for (const char* caption : {"Height", "Name"})
        new QTreeWidgetItem(font, {caption});
    auto* height = new QTreeWidgetItem(&tree, {"Height"});
    tree.expandAll();
    tree.show();

    gui["properties"].ClickItem("Height");
    EXPECT_EQ(tree.currentItem(), height);
    gui["properties"].ClickItem("Name");
    EXPECT_EQ(tree.currentItem()->parent(), font);
}

} // namespace
} // namespace telvo::test
