#include "manager/base/core/private_messages.h"
#include "manager/link/windows/snooper.h"
#include "manager/shell/windows/options_dialog.h"
#include "tests/gui/driver.h"
#include "tests/manager/base/recorder/recorder.h"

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

} // namespace
} // namespace telvo::manager
