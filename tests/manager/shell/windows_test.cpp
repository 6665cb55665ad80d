#include "manager/base/core/private_messages.h"
#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "manager/link/lines/lines.h"
#include "manager/link/port/polling_control.h"
#include "manager/link/registers/unit_entry.h"
#include "manager/link/windows/polling_list.h"
#include "manager/link/windows/port_status.h"
#include "manager/link/windows/snooper.h"
#include "manager/shell/windows/about.h"
#include "manager/shell/windows/options_dialog.h"
#include "tests/gui/driver.h"
#include "tests/manager/base/recorder/recorder.h"
#include "tests/support/wait.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

#include <gmock/gmock.h>

namespace telvo::manager {
namespace {

using testing::ElementsAre;

class OptionsDialog : public testing::Test {
protected:
    OptionsDialog() { LoadSettings(); }

    test::TGui gui;
    test::TOperatorRecorder recorder;
    const test::TControl window = gui["Options"];
};

TEST_F(OptionsDialog, KeepsWhatTheOperatorDidNotTouch)
{
    Settings().webStatus.password = "ftp secret";
    Settings().internet.connectType = ConnectType::PhoneBook;
    const ManagerSettings before = Settings();
    TfrmOptions options(nullptr, nullptr);
    QObject::connect(&options, &TfrmOptions::RingsChanged, [] { ADD_FAILURE() << "The modems were armed anew"; });

    options.show();
    window["Rings:"].SetText("5");
    window["Cancel"].Click();
    options.show();
    EXPECT_EQ(window["Access Type:"].Text(), "None");
    window["OK"].Click();

    LoadSettings();
    EXPECT_EQ(Settings().options, before.options);
    EXPECT_EQ(Settings().webStatus, before.webStatus);
    EXPECT_EQ(Settings().internet, before.internet);
}

TEST_F(OptionsDialog, SavesWhatWasEntered)
{
    TfrmOptions options([] { return QStringList{"home", "office"}; }, nullptr);
    bool ringsChanged = false;
    QObject::connect(&options, &TfrmOptions::RingsChanged, [&] { ringsChanged = true; });
    options.show();

    window["Rings:"].SetText("5\t");
    EXPECT_FALSE(window["SMTP Server:"].IsEnabled());
    window["Access Type:"].Pick("Dialup Networking Phone Book Entry");
    window["Phone Book Entry:"].Pick("office");
    window["On Comm:"].Pick("2");
    window["SMTP Server:"].SetText("mail.example.com");
    window.Screenshot("options-main");
    window["Deliver to FTP host:"].SetChecked();
    window["txtFTPPassword"].Click();
    window["txtFTPPassword"].Type("new");
    window.Screenshot("options-web");
    window["OK"].Click();

    LoadSettings();
    EXPECT_TRUE(ringsChanged);
    EXPECT_EQ(Settings().webStatus.password, "new");
    EXPECT_EQ(Settings().internet, (InternetSettings{.smtp = "mail.example.com",
                                                     .rasPort = 1,
                                                     .connectType = ConnectType::PhoneBook,
                                                     .phoneBookEntry = "office"}));
}

TEST_F(OptionsDialog, ShowsTheDefaultsAndKeepsEachNumberInItsRange)
{
    TfrmOptions options(nullptr, nullptr);
    options.show();
    const struct {
        const char* box;
        const char* shown;
        const char* typed;
        const char* kept;
    } cases[] = {{"spnDebug", "1", "11", "1"},
                 {"spnRings", "1", "25", "2"},
                 {"spnTimeout", "60 minutes", "86401", "8640 minutes"},
                 {"spnRetries", "3", "12", "1"}};
    EXPECT_FALSE(window["spnTimeout"].IsEnabled());
    window["Use Inactivity Timeout"].SetChecked();
    window["Deliver to FTP host:"].SetChecked();
    for (const auto& [box, shown, typed, kept] : cases) {
        EXPECT_EQ(window[box].Text(), shown) << box;
        window[box].SetText(QString(typed) + "\t");
        EXPECT_EQ(window[box].Text(), kept) << box;
    }
    window["OK"].Click();

    LoadSettings();
    EXPECT_EQ(CurrentLogOptions().debugLevel, 1);
    EXPECT_EQ(Settings().options.rings, 2);
    // More than a day is reset at the next start.
    EXPECT_EQ(Settings().options.timeout, std::chrono::hours(1));
    EXPECT_EQ(Settings().webStatus.retries, 1);

    // A time-out longer than a day holds for this run, and the next start takes the default again.
    options.show();
    window["spnTimeout"].SetText("1500\t");
    window["OK"].Click();
    EXPECT_EQ(Settings().options.timeout, std::chrono::minutes(1500));
    LoadSettings();
    EXPECT_EQ(Settings().options.timeout, std::chrono::hours(1));
}

TEST(Splash, ShowsItsStatusLineAndBecomesTheAboutBox)
{
    test::TGui gui;
    TfrmAbout about("7.1.2");
    about.ShowSplash();
    about.SetSplashStatus("Loading INI Settings...");
    const test::TControl window = gui["frmAbout"];
    EXPECT_EQ(window["lblStatus"].Text(), "Loading INI Settings...");
    EXPECT_FALSE(window["OK"].IsShown());
    window.Screenshot("splash");
    about.EndSplash();
    about.show();
    EXPECT_FALSE(window["lblStatus"].IsShown());
    EXPECT_TRUE(window["OK"].IsShown());
    EXPECT_EQ(window["lblVersion"].Text(), "7.1.2");
    about.close();
}

TEST(Snooper, SingleRunsUntilARequestHasBeenAnsweredWithBytes)
{
    test::TGui gui;
    TSnooper snooper;
    snooper.show();
    const auto frame = [&](MessageNumber edge, MessageNumber eachByte, const QByteArray& bytes) {
        snooper.Take({edge, 0, 1});
        for (const char byte : bytes)
            snooper.Take({eachByte, 0, byte});
        snooper.Take({edge, 0, 0});
    };
    gui["TSnooper"]["btnSingle"].Click();
    frame(WM_SNOOP_RX, WM_SNOOP_RX_BYTE, "\x07");
    frame(WM_SNOOP_TX, WM_SNOOP_TX_BYTE, "\x01\xC0");
    frame(WM_SNOOP_RX, WM_SNOOP_RX_BYTE, "");
    frame(WM_SNOOP_RX, WM_SNOOP_RX_BYTE, "\x02");
    frame(WM_SNOOP_TX, WM_SNOOP_TX_BYTE, "\x03");
    EXPECT_THAT(gui["TSnooper"]["memoSnooper"].Text().split('\n'),
                ElementsAre("IN: 07 ", "OUT: 01 C0 ", "IN: ", "IN: 02 "));
}

TEST(PortStatus, SingleForgetsTheFramesThatWereWaitingAndCapturesTheNextExchange)
{
    test::TGui gui;
    LoadSettings();
    TLines lines{{}};
    TfrmPortStatus status(lines, nullptr);
    status.Snoop(0);
    const test::TControl window = gui["frmPortStatus"];
    window["btnStop"].Click();
    const auto frame = [&](MessageNumber edge, MessageNumber eachByte, const QByteArray& bytes) {
        ASSERT_TRUE(PostTo(status.Handle(), {edge, 0, 1}));
        for (const char byte : bytes)
            ASSERT_TRUE(PostTo(status.Handle(), {eachByte, 0, byte}));
        ASSERT_TRUE(PostTo(status.Handle(), {edge, 0, 0}));
    };
    // An exchange that the port reported before the press, still queued for the window.
    frame(WM_SNOOP_TX, WM_SNOOP_TX_BYTE, "\x01\x03");
    frame(WM_SNOOP_RX, WM_SNOOP_RX_BYTE, "\x01\x83");
    // Pressed at once, as the driver would first hand the window what is queued.
    status.findChild<QPushButton*>("btnSingle")->click();
    frame(WM_SNOOP_TX, WM_SNOOP_TX_BYTE, "\x01\x05");
    frame(WM_SNOOP_RX, WM_SNOOP_RX_BYTE, "\x01\x05");
    frame(WM_SNOOP_TX, WM_SNOOP_TX_BYTE, "\x01\x06");
    ASSERT_TRUE(test::WaitFor([&] { return window["btnSingle"].Property("enabled").toBool(); }));
    test::PumpFor(std::chrono::milliseconds(50));
    EXPECT_THAT(window["memoSnooper"].Text().split('\n'), ElementsAre("OUT: 01 05 ", "IN: 01 05 "));
    EXPECT_FALSE(window["btnStop"].Property("enabled").toBool());
    status.close();
}

TEST(PollingList, ShowsItsScrollBarBeyondTenPollsAndDropsTheLatestOfARepeatedPoll)
{
    test::TGui gui;
    TfrmPollingList list(nullptr);
    list.show();
    const POnlineUnit unit = TUnitEntry::Create(3, {});
    unit->SetName("Mill Creek");
    const auto post = [&](MessageNumber number, int index, int interval) {
        ASSERT_TRUE(PostTo(list.Handle(),
                           {.number = number, .record = PollRecord{unit, index, std::chrono::milliseconds(interval)}}));
    };
    const test::TControl window = gui["frmPollingList"];
    const auto* table = list.findChild<QTreeWidget*>("lstPolls");
    const auto allInView = [&] {
        const QRect last = table->visualItemRect(table->topLevelItem(table->topLevelItemCount() - 1));
        return table->viewport()->rect().contains(last);
    };

    for (int poll = 0; poll < 10; ++poll)
        post(WM_POLL_ADDED, reg::UnitName + poll, 1000);
    window["lblCount"].WaitForText("10 registers being polled.");
    EXPECT_FALSE(table->verticalScrollBar()->isVisible());
    EXPECT_TRUE(allInView());
    post(WM_POLL_ADDED, reg::AlarmsExist, 500);
    window["lblCount"].WaitForText("11 registers being polled.");
    EXPECT_TRUE(table->verticalScrollBar()->isVisible());
    window.Screenshot("polling-list-scrolling");

    // The same register again, at another interval, after another poll: the later one goes.
    post(WM_POLL_ADDED, reg::DialMethod, 1000);
    post(WM_POLL_ADDED, reg::AlarmsExist, 100);
    window["lblCount"].WaitForText("13 registers being polled.");
    post(WM_POLL_REMOVED, reg::AlarmsExist, 0);
    window["lblCount"].WaitForText("12 registers being polled.");
    const auto row = [&](int index) {
        const QTreeWidgetItem* item = table->topLevelItem(index);
        return QStringList{item->text(0), item->text(1), item->text(2)};
    };
    EXPECT_EQ(row(10), QStringList({"Mill Creek", unit->Map()[reg::AlarmsExist].Name(), "500"}));
    EXPECT_EQ(row(11), QStringList({"Mill Creek", unit->Map()[reg::DialMethod].Name(), "1000"}));

    post(WM_POLL_REMOVED, reg::DialMethod, 0);
    post(WM_POLL_REMOVED, reg::UnitName, 0);
    window["lblCount"].WaitForText("10 registers being polled.");
    EXPECT_FALSE(table->verticalScrollBar()->isVisible());
    EXPECT_TRUE(allInView());
    window.Screenshot("polling-list");
}

} // namespace
} // namespace telvo::manager
