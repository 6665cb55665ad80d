#include "manager/base/core/status_log.h"
#include "manager/base/windows/controls.h"
#include "manager/base/windows/status_memo.h"
#include "tests/gui/driver.h"
#include "tests/manager/base/recorder/recorder.h"
#include "tests/support/files.h"
#include "tests/support/test_clock.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

#include <QScrollBar>
#include <QVBoxLayout>

#include <thread>

namespace telvo::manager {
namespace {

using testing::ElementsAre;

class StatusLog : public testing::Test {
protected:
    StatusLog() { SetLogOptions({.debugLevel = 3, .toFile = true, .fileName = "debug.log"}); }

    const QString Stamp = "3/5/2024 12:00:00 PM: ";
    TestClock clock;
    test::TOperatorRecorder seen;
};

TEST_F(StatusLog, TheLevelDecidesWhereALineGoes)
{
    for (const int level : {4, 3, 0, LogToFileOnly, LogToScreenOnly})
        AddStatusMessage(level, QString::number(level));
    EXPECT_THAT(seen.lines, ElementsAre("3", "0", "-2"));
    EXPECT_EQ(test::ReadFile("debug.log"), (Stamp + "3\r\n" + Stamp + "0\r\n" + Stamp + "-1\r\n").toLatin1());
}

TEST_F(StatusLog, AFileIsSetAsideOnceItIsOverTheLimitAndOnAStart)
{
    const QByteArray full(500 * 1024, 'x');
    test::WriteFile("debug.log", full);
    AddStatusMessage(0, "last");
    AddStatusMessage(0, "first");
    EXPECT_TRUE(test::ReadFile("debug.log.old") == full + Stamp.toLatin1() + "last\r\n");
    EXPECT_THAT(test::ReadLines("debug.log"), ElementsAre(Stamp + "Log File Reset", Stamp + "first"));

    StartLogFile();
    EXPECT_EQ(test::ReadLines("debug.log.old").last(), Stamp + "first");
    const QStringList started = test::ReadLines("debug.log");
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[0], Stamp + "Log File Started: debug.log");
    EXPECT_TRUE(started[1].startsWith(Stamp + "Telvo version "));
}

TEST_F(StatusLog, WhatTheFileCannotTakeStillReachesTheScreen)
{
    AddStatusMessage(0, QString(2049 - Stamp.size(), 'a'));
    AddStatusMessage(0, QString(2048 - Stamp.size(), 'b'));
    EXPECT_EQ(test::ReadFile("debug.log").size(), 2050);
    EXPECT_EQ(std::exchange(seen.lines, {}).size(), 2);

    SetLogOptions({.toFile = true, .fileName = "missing/debug.log"});
    AddStatusMessage(0, "text");
    EXPECT_THAT(seen.lines, ElementsAre("text", "Unable to create output file: 'missing/debug.log'"));
}

TEST_F(StatusLog, TheMemoTakesLinesOfAnyThreadAndStartsAfreshWhenFull)
{
    TStatusMemo memo;
    for (int line = 0; line < 25; ++line)
        AddStatusMessage(0, QString(1000 - Stamp.size(), 'x'));
    AddStatusMessage(0, "over");
    EXPECT_EQ(memo.blockCount(), 26);

    std::thread([] { AddStatusMessage(0, "<b>fresh"); }).join();
    EXPECT_TRUE(test::WaitFor([&] { return memo.toPlainText() == Stamp + "<b>fresh"; }));
}

/// The memo in a window of its own, as the main window holds it.
class StatusMemo : public StatusLog {
protected:
    StatusMemo()
    {
        window.setObjectName("frmHCCMain");
        (new QVBoxLayout(&window))->addWidget(memo);
        window.resize(320, 120);
        window.show();
    }

    /// Where a point of the text shows, in the viewport: empty when it does not.
    QRect Shown(int line, int column) const { return memo->CharacterRect({line, column}); }
    bool InView(int line, int column) const { return memo->viewport()->rect().contains(Shown(line, column)); }

    QWidget window;
    TStatusMemo* memo = Named<TStatusMemo>("memoMessages");
    test::TGui gui;
};

TEST_F(StatusMemo, ALineBreakInATextBeginsALineAsInAnEditor)
{
    AddStatusMessage(0, "one\ntwo\r\nthree\rfour");
    AddStatusMessage(0, QString("five") + QChar::Nbsp + "six");
    EXPECT_EQ(memo->blockCount(), 5);
    EXPECT_EQ(gui["frmHCCMain"]["memoMessages"].Text(), Stamp + "one\ntwo\nthree\nfour\n" + Stamp + "five six");
}

TEST_F(StatusMemo, TheNewestLineStaysInViewUntilTheOperatorScrollsAway)
{
    // As while the manager starts, before its main window shows.
    window.hide();
    for (int line = 0; line < 20; ++line)
        AddStatusMessage(0, QString::number(line));
    window.show();
    // Long enough to wrap over several rows, all of which show.
    AddStatusMessage(0, QString(200, 'w'));
    EXPECT_TRUE(InView(20, 200)) << "the end of the newest line";
    EXPECT_FALSE(InView(0, 0));

    gui["frmHCCMain"]["memoMessages"].Press("Home");
    AddStatusMessage(0, "unseen");
    EXPECT_TRUE(InView(0, 0));
    EXPECT_FALSE(InView(21, 0)) << "the view stays where the operator put it";

    gui["frmHCCMain"]["memoMessages"].Press("End");
    AddStatusMessage(0, "seen");
    EXPECT_TRUE(InView(22, 0));
    window.resize(320, 90);
    EXPECT_TRUE(test::WaitFor([&] { return InView(22, 0); })) << "and a smaller window still shows it";

    memo->ClearLog();
    EXPECT_EQ(memo->verticalScrollBar()->maximum(), 0);
}

TEST_F(StatusMemo, WhatIsSelectedIsCopiedAndToldToAssistiveTools)
{
    AddStatusMessage(0, "first");
    AddStatusMessage(0, "second line");
    AddStatusMessage(0, "third");
    const test::TControl shown = gui["frmHCCMain"]["memoMessages"];
    EXPECT_EQ(shown.Value(), Stamp + "first\n" + Stamp + "second line\n" + Stamp + "third");

    // From before the first line to the right of the second one, over its break.
    const QRect second = Shown(1, 0);
    shown.Drag(QPoint(1, 1), QPoint(memo->viewport()->width() - 2, second.center().y()));
    shown.Press("Ctrl+C");
    EXPECT_EQ(gui.ClipboardText(), Stamp + "first\n" + Stamp + "second line");

    // A double click takes a word, and the menu copies it.
    const QRect word = Shown(1, int(Stamp.size()) + 8);
    shown.ClickAt(word.center(), {.twice = true});
    shown.PopupMenu({"Copy"}, word.center());
    EXPECT_EQ(gui.ClipboardText(), "line");

    shown.Press("Ctrl+A Ctrl+C");
    EXPECT_EQ(gui.ClipboardText(), memo->toPlainText());
}

} // namespace
} // namespace telvo::manager
