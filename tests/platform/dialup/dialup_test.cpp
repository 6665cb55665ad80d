#include "platform/dialup/dialup.h"
#include "platform/dialup/phone_book.h"
#include "platform/serial/device_line.h"
#include "tests/rig/dialup/dialup_rig.h"
#include "tests/support/files.h"
#include "tests/support/test_clock.h"
#include "tests/support/wait.h"

namespace telvo {
namespace {

using namespace std::chrono_literals;
using rig::TDialupRig;
using test::WaitFor;
using testing::ElementsAre;

class Dialup : public testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(&dialup, &TDialup::StatusChanged, [this](const QString& status) { told += status; });
        QObject::connect(&dialup, &TDialup::Connected, [this] { told += "up"; });
        QObject::connect(&dialup, &TDialup::Failed, [this](const QString& reason) { told += reason; });
        QObject::connect(&dialup, &TDialup::Disconnected, [this] { told += "dropped"; });
    }
    bool Told(const QString& text)
    {
        return WaitFor([&] { return told.contains(text); });
    }

    rig::TSimulatedModem modem;
    TDialupRig network{modem};
    QStringList told;
    TDialup dialup;
};

TEST_F(Dialup, ConnectsAnEntryAndTellsAHangUpFromADrop)
{
    EXPECT_THAT(*PhoneBookEntries(), ElementsAre(TDialupRig::Entry));
    dialup.Dial(TDialupRig::Entry).OrThrow();
    EXPECT_TRUE(modem.IsConnected());
    EXPECT_THAT(ActiveDialupEntries(), ElementsAre(TDialupRig::Entry));
    dialup.HangUp();
    EXPECT_THAT(told, ElementsAre("Dialing", "Modem connected", "Connected", "up"));
    EXPECT_TRUE(ActiveDialupEntries().isEmpty());
    ASSERT_TRUE(WaitFor([&] { return !modem.IsOffHook(); }));

    dialup.Dial(TDialupRig::Entry).OrThrow();
    modem.DropCarrier();
    ASSERT_TRUE(Told("dropped"));

    dialup.Dial(TDialupRig::Entry).OrThrow();
    EXPECT_FALSE(HangUpDialsOf(1));
    EXPECT_TRUE(HangUpDialsOf(QCoreApplication::applicationPid()));
    EXPECT_TRUE(WaitFor([&] { return !modem.IsOffHook(); }));
}

TEST_F(Dialup, SaysWhyADialFailed)
{
    EXPECT_FALSE(dialup.Dial("../account"));
    TDeviceLine holder;
    holder.Open(1, {}).OrThrow();
    EXPECT_EQ(dialup.Dial(TDialupRig::Entry).Message(), "The port is in use");
    holder.Close();
    modem.ScriptDials({"BUSY", rig::TSimulatedModem::NoAnswer});
    EXPECT_EQ(dialup.Dial(TDialupRig::Entry).Message(), "The modem could not connect");

    TestClock clock;
    dialup.StartDial(TDialupRig::Entry).OrThrow();
    ASSERT_TRUE(WaitFor([&] { return modem.IsOffHook(); }));
    clock.Advance(4min);
    EXPECT_TRUE(Told("The connection did not come up in time"));

    test::SetSettings("Dialup", {{"Program", "no-such-pppd"}});
    EXPECT_FALSE(CheckDialupAvailable());
    EXPECT_FALSE(PhoneBookEntries());
}

TEST_F(Dialup, DialsANumberWithItsAccount)
{
    EXPECT_FALSE(dialup.StartDial(DialupAccount{"1'; reboot; '", "a", "b"}));
    EXPECT_FALSE(dialup.StartDial(DialupAccount{"1", "a", "b\nplugin x"}));
    dialup.StartDial(DialupAccount{"555-0100", TDialupRig::UserName, "wrong"}).OrThrow();
    ASSERT_TRUE(Told("The user name or password was refused"));
    dialup.StartDial(DialupAccount{"555-0100", TDialupRig::UserName, TDialupRig::Password}).OrThrow();
    EXPECT_TRUE(Told("up"));
    EXPECT_THAT(modem.Dialled(), ElementsAre(TDialupRig::Number, TDialupRig::Number));
}

} // namespace
} // namespace telvo
