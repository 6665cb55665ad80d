#include "manager/base/core/status_log.h"
#include "manager/base/windows/controls.h"
#include "manager/base/windows/status_memo.h"
#include "tests/gui/driver.h"
#include "tests/manager/base/recorder/recorder.h"
#include "tests/support/files.h"
#include "tests/support/test_clock.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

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

TEST_F(StatusMemo, TheNewestLineStaysInViewWhenAFallbackFontMakesRowsTaller)
{
    // The mathematical letter comes from another font than the memo's, with taller rows.
    const QString tall = QString::fromUcs4(U"\U0001D400");
    for (int line = 0; line < 30; ++line)
        AddStatusMessage(0, tall + QString::number(line));
    AddStatusMessage(0, tall + QString(200, 'w'));
    ASSERT_GT(Shown(30, 0).height(), QFontMetrics(memo->font()).height())
        << "no font here sets the letter in a taller row (fonts-dejavu-extra has one)";
    EXPECT_EQ(memo->verticalScrollBar()->value(), memo->verticalScrollBar()->maximum());
    EXPECT_TRUE(InView(30, int(Stamp.size()) + 202)) << "the end of the newest line";

    window.resize(320, 90);
    EXPECT_TRUE(test::WaitFor([&] { return InView(30, int(Stamp.size()) + 202); }));
}

TEST_F(StatusMemo, ANewWidthKeepsTheLineAtTheTopWhereTheOperatorScrolled)
{
    for (int line = 0; line < 40; ++line)
        AddStatusMessage(0, QString("line %1 of words that wrap at one width and not at another").arg(line));
    QScrollBar* bar = memo->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    const int top = memo->PlaceAtPoint({10, 1}).line;
    ASSERT_GT(top, 5);

    for (const int width : {600, 250, 320}) {
        window.resize(width, 120);
        EXPECT_TRUE(test::WaitFor([&] { return memo->PlaceAtPoint({10, 1}).line == top; })) << width;
        EXPECT_FALSE(InView(39, 0)) << width;
    }

    bar->setValue(bar->maximum());
    window.resize(600, 120);
    EXPECT_TRUE(test::WaitFor([&] { return memo->viewport()->width() > 500 && InView(39, 0); }))
        << "while it follows, the newest line stays in view";
}

TEST_F(StatusMemo, TheControlKeyAndTheWheelZoomAsInAnEditor)
{
    for (int line = 0; line < 20; ++line)
        AddStatusMessage(0, QString::number(line));
    const qreal size = memo->font().pointSizeF();
    const auto wheel = [&](int steps, Qt::KeyboardModifiers modifiers) {
        const QPointF at(10, 10);
        QWheelEvent event(at, memo->viewport()->mapToGlobal(at), {}, {0, 120 * steps}, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(memo->viewport(), &event);
    };
    wheel(3, Qt::ControlModifier);
    EXPECT_EQ(memo->font().pointSizeF(), size + 3);
    EXPECT_TRUE(InView(19, 0)) << "the newest line, in the larger font";
    wheel(-1, Qt::ControlModifier);
    EXPECT_EQ(memo->font().pointSizeF(), size + 2);
    wheel(-100, Qt::ControlModifier);
    EXPECT_EQ(memo->font().pointSizeF(), size + 2) << "no smaller than nothing";

    wheel(1, Qt::NoModifier);
    EXPECT_EQ(memo->font().pointSizeF(), size + 2);
    EXPECT_LT(memo->verticalScrollBar()->value(), memo->verticalScrollBar()->maximum()) << "the wheel alone scrolls";
}

/// What a screen reader attached to the memo is told.
class AccessibleStatusMemo : public StatusMemo {
protected:
    struct Told {
        QAccessible::Event type;
        int position = 0;
        int end = 0;
        QString text;
    };

    AccessibleStatusMemo()
    {
        QPlatformAccessibility* accessibility = QGuiApplicationPrivate::platformIntegration()->accessibility();
        if (accessibility)
            accessibility->setActive(true);
        before = QAccessible::installUpdateHandler(&Record);
        watched = memo;
        told.clear();
    }
    ~AccessibleStatusMemo() override
    {
        QAccessible::installUpdateHandler(before);
        if (QPlatformAccessibility* accessibility = QGuiApplicationPrivate::platformIntegration()->accessibility())
            accessibility->setActive(false);
        watched = nullptr;
    }

    static void Record(QAccessibleEvent* event)
    {
        if (event->object() != watched)
            return;
        switch (event->type()) {
        case QAccessible::TextInserted: {
            const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
            told.push_back({event->type(), inserted->changePosition(), 0, inserted->textInserted()});
            break;
        }
        case QAccessible::TextRemoved: {
            const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
            told.push_back({event->type(), removed->changePosition(), 0, removed->textRemoved()});
            break;
        }
        case QAccessible::TextSelectionChanged: {
            const auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
            told.push_back({event->type(), selection->selectionStart(), selection->selectionEnd(), {}});
            break;
        }
        case QAccessible::TextCaretMoved:
            told.push_back({event->type(), static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition()});
            break;
        default:
            break;
        }
    }

    QAccessibleTextInterface* Text() const { return QAccessible::queryAccessibleInterface(memo)->textInterface(); }

    static inline std::vector<Told> told;
    static inline QObject* watched = nullptr;
    QAccessible::UpdateHandler before = nullptr;
};

TEST_F(AccessibleStatusMemo, WhatIsInsertedAndRemovedKeepsAScreenReadersCopyOfTheText)
{
    ASSERT_TRUE(QAccessible::isActive());
    QString copy;
    const auto follow = [&] {
        for (const Told& change : std::exchange(told, {})) {
            if (change.type == QAccessible::TextInserted)
                copy.insert(change.position, change.text);
            else if (change.type == QAccessible::TextRemoved)
                copy.remove(change.position, change.text.size());
        }
        return copy;
    };
    for (const QString& line :
         {QString("one\r\ntwo"), QString("three\rfour"),
          QString("five") + QChar::ParagraphSeparator + "six" + QChar::LineSeparator + "seven", QString("eight\n")}) {
        AddStatusMessage(0, line);
        EXPECT_EQ(follow(), memo->toPlainText()) << line.toStdString();
    }
    EXPECT_EQ(Text()->characterCount(), memo->toPlainText().size());

    memo->ClearLog();
    EXPECT_EQ(follow(), "");
    AddStatusMessage(0, "fresh");
    EXPECT_EQ(follow(), Stamp + "fresh");
}

TEST_F(AccessibleStatusMemo, TheSelectionAndWhereEachCharacterShowsAreTold)
{
    AddStatusMessage(0, "first");
    AddStatusMessage(0, "second line");
    const test::TControl shown = gui["frmHCCMain"]["memoMessages"];
    const int line = int(memo->toPlainText().indexOf("line"));

    // A double click selects the word, and a screen reader hears it.
    shown.ClickAt(Shown(1, int(Stamp.size()) + 8).center(), {.twice = true});
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back().type, QAccessible::TextSelectionChanged);
    EXPECT_EQ(std::pair(told.back().position, told.back().end), std::pair(line, line + 4));
    int start = -1;
    int end = -1;
    Text()->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(line, line + 4));
    EXPECT_EQ(Text()->selectionCount(), 1);
    EXPECT_EQ(Text()->text(start, end), "line");
    EXPECT_EQ(Text()->cursorPosition(), line + 4);

    // A click elsewhere ends the selection; another moves the caret.
    shown.ClickAt(Shown(0, 2).center());
    EXPECT_EQ(told.back().type, QAccessible::TextSelectionChanged);
    EXPECT_EQ(Text()->selectionCount(), 0);
    told.clear();
    shown.ClickAt(Shown(0, 4).center());
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].type, QAccessible::TextCaretMoved);
    EXPECT_EQ(told[0].position, 4);

    // Where a character shows is where it is found, and a point off the text finds none.
    for (const int offset : {0, 3, line, line + 3}) {
        const QRect character = Text()->characterRect(offset);
        ASSERT_FALSE(character.isEmpty()) << offset;
        EXPECT_EQ(Text()->offsetAtPoint(character.center()), offset) << offset;
    }
    const QPoint origin = memo->viewport()->mapToGlobal(QPoint(0, 0));
    for (const QPoint off : {QPoint(-5, 5), QPoint(memo->viewport()->width() - 3, 8),
                             QPoint(10, memo->viewport()->height() - 3), QPoint(10, memo->viewport()->height() + 20)})
        EXPECT_EQ(Text()->offsetAtPoint(origin + off), -1) << off.x() << "," << off.y();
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
