#include "common/status/log/memory_status.h"
#include "common/status/log/status_log.h"
#include "common/status/windows/about_window.h"
#include "common/status/windows/status_list.h"
#include "common/status/windows/status_window.h"
#include "common/status/windows/value_group.h"
#include "platform/ui/desktop.h"
#include "tests/support/test_clock.h"
#include "tests/support/wait.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>

namespace telvo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

QStringList Lines(const QListWidget& list)
{
    QStringList lines;
    for (int row = 0; row < list.count(); ++row)
        lines.append(list.item(row)->text());
    return lines;
}

QAbstractButton* Press(QWidget& window, const char* name)
{
    auto* button = window.findChild<QAbstractButton*>(name);
    QTest::keyClick(button, Qt::Key_Space);
    return button;
}

TEST(StatusList, FollowsItsNewestLineAndStartsAfreshWhenFull)
{
    TStatusList list;
    list.SetCapacity(3);
    list.AddLine("one");
    list.AddLine("two");
    EXPECT_TRUE(test::WaitFor([&] { return list.currentRow() == 1; }));

    list.SetFollow(false);
    list.AddLine("three");
    test::PumpEvents();
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_EQ(list.count(), 3);

    list.AddLine("four");
    EXPECT_THAT(Lines(list), ElementsAre("four"));
}

TEST(StatusWindow, ShowsHeldLinesOnceAndInOrderUnlessCleared)
{
    TStatusLog log;
    TfrmStatusLog window(log, {.caption = "Status", .controls = true});
    window.show();
    log.Write("one");
    EXPECT_EQ(Press(window, "btnResumePause")->text(), "Resume");
    log.Write("two");
    log.Write("three");
    Press(window, "cbStayOnTop");
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(StaysAboveOwnWindows(window));
    EXPECT_THAT(Lines(*window.lbStatusLog), ElementsAre("one"));

    EXPECT_EQ(Press(window, "btnResumePause")->text(), "Pause");
    EXPECT_THAT(Lines(*window.lbStatusLog), ElementsAre("one", "two", "three"));

    Press(window, "btnResumePause");
    log.Write("four");
    Press(window, "btnClear");
    Press(window, "btnResumePause");
    EXPECT_THAT(Lines(*window.lbStatusLog), IsEmpty());
}

TEST(StatusWindow, OnlyClosingEmptiesItAndTellsTheOwner)
{
    TStatusLog log;
    TfrmStatusLog window(log, {.caption = "Status"});
    const QSignalSpy closed(&window, &TfrmStatusLog::Closed);
    window.show();
    log.Write("one");
    window.hide();
    EXPECT_EQ(closed.count(), 0);
    EXPECT_THAT(Lines(*window.lbStatusLog), ElementsAre("one"));

    window.show();
    window.close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_THAT(Lines(*window.lbStatusLog), IsEmpty());
}

TEST(AboutWindow, KeepsItsFiguresFreshEachTimeItIsShown)
{
    TestClock clock;
    TFrmAbout about({.caption = "About"});
    const QSignalSpy finished(&about, &QDialog::finished);
    about.show();
    Press(about, "btnClose");
    EXPECT_EQ(finished.count(), 1);

    about.show();
    ASSERT_TRUE(test::WaitFor([&] { return about.isActiveWindow(); }));
    auto* total = about.findChild<QLabel*>("lblMemTotal");
    total->clear();
    const QSignalSpy refreshing(&about, &TFrmAbout::Refreshing);
    clock.Advance(std::chrono::seconds(1));
    ASSERT_TRUE(test::WaitFor([&] { return !refreshing.isEmpty(); }));
    EXPECT_EQ(total->text().toLongLong(), ReadMemoryStatus().value().totalKilobytes);
}

TEST(MemoryStatus, CountsReclaimableMemoryAsAvailable)
{
    const auto status = ParseMemoryStatus("MemTotal:  8000000000 kB\nMemFree: 5 kB\nMemAvailable: 2000000000 kB\n");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->availableKilobytes, 2'000'000'000);
    EXPECT_EQ(status->LoadPercent(), 75);
    for (const char* text : {"", "MemTotal: 8 kB\nMemAvailable:", "MemAvailable: 8 kB"})
        EXPECT_FALSE(ParseMemoryStatus(text)) << text;
}

} // namespace
} // namespace telvo
