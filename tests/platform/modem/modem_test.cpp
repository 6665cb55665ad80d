#include "platform/modem/modem.h"
#include "platform/modem_dialog/dial_progress.h"
#include "platform/serial/device_line.h"
#include "tests/gui/driver.h"
#include "tests/rig/line/fake_line.h"
#include "tests/rig/line/pseudo_terminal.h"
#include "tests/rig/modem/simulated_modem.h"
#include "tests/support/files.h"
#include "tests/support/test_clock.h"
#include "tests/support/wait.h"

namespace telvo {
namespace {

using namespace std::chrono_literals;
using enum ModemEvent;
using test::WaitFor;
using testing::ElementsAre;

/// What a modem has reported, but for the seconds that it counts.
struct Recorder : QObject {
    explicit Recorder(TModem& modem)
    {
        connect(&modem, &TModem::EventOccurred, this, [this](ModemEvent event, int value) {
            values[event] = value;
            if (event != DialCount && event != AnswerCount)
                events.push_back(event);
        });
        connect(&modem, &TModem::Received, this, [this](const QByteArray& bytes) { received += bytes; });
    }
    bool Await(ModemEvent event)
    {
        return WaitFor([&] { return values.contains(event); });
    }

    std::vector<ModemEvent> events;
    std::map<ModemEvent, int> values;
    QByteArray received;
};

class Modem : public testing::Test {
protected:
    void SetUp() override
    {
        device.AddNumber("555-1234", farEnd.Path());
        line.Open(1, {}).OrThrow();
        modem.SetEntry(DefaultModemEntry());
        modem.Timeouts().command = test::Patience;
        modem.Initialize().OrThrow();
    }

    rig::TSimulatedModem device;
    rig::TPseudoTerminal farEnd;
    TDeviceLine line;
    TModem modem{line};
};

TEST_F(Modem, DialsLeavesTheLineToItsOwnerAndHangsUpEitherWay)
{
    EXPECT_THAT(device.Commands(), ElementsAre("AT&FL2X4M1", "ATQ0V1E0S7=255S10=50"));
    for (const QString hangUp : {"DTR", "+++~~~ATH0^M"}) {
        ModemEntry entry = modem.Entry();
        entry.hangupCmd = hangUp;
        modem.SetEntry(entry);
        Recorder seen(modem);
        modem.StartDial("555-1234^M;\r").OrThrow();
        modem.Finish().OrThrow();
        EXPECT_THAT(seen.events,
                    ElementsAre(Connect, GotLineSpeed, GotErrorCorrection, GotDataCompression, IsConnected));
        EXPECT_EQ(seen.values[GotLineSpeed], 9600);

        farEnd.Write("\x81");
        test::PumpFor(50ms);
        EXPECT_EQ(*line.Read(test::Patience), "\x81");
        modem.Send("ping").OrThrow();
        EXPECT_EQ(farEnd.Read(4), "ping");

        modem.HangUp().OrThrow();
        EXPECT_TRUE(WaitFor([&] { return !farEnd.Dtr(); }));
        EXPECT_EQ(device.Log().contains("escaped"), hangUp != "DTR");
        modem.Initialize().OrThrow();
    }
    EXPECT_THAT(device.Dialled(), ElementsAre("555-1234", "555-1234"));
}

TEST_F(Modem, TellsWhyACallOrACommandFailed)
{
    const std::pair<QString, ModemEvent> cases[] = {{"BUSY", Busy},
                                                    {"NO CARRIER", NoCarrier},
                                                    {"NO DIAL TONE", NoDialTone},
                                                    {"VOICE", Voice},
                                                    {"ERROR", ModemEvent::Error}};
    for (const auto& [reply, event] : cases) {
        Recorder seen(modem);
        device.ScriptDials({reply});
        modem.StartDial("5551234").OrThrow();
        EXPECT_FALSE(modem.Finish());
        EXPECT_THAT(seen.events, ElementsAre(event, ConnectFailed));
    }
    EXPECT_EQ(modem.SendCommand("AT%Z").Message(), "The modem rejected the command");

    device.SetMute(true);
    modem.Timeouts().command = 50ms;
    Recorder seen(modem);
    EXPECT_EQ(modem.Initialize().Message(), "The modem does not respond");
    EXPECT_THAT(seen.events, ElementsAre(CommandTimeout));

    modem.StartDial("1").OrThrow();
    device.Process().Kill();
    EXPECT_THAT(modem.Finish().Message().toStdString(), testing::HasSubstr("gone"));
}

TEST_F(Modem, GivesUpAnUnansweredCallAndASilentCallerThenAnswersTheNext)
{
    TestClock clock;
    Recorder seen(modem);
    modem.StartDial("999").OrThrow();
    clock.Advance(1s);
    ASSERT_TRUE(seen.Await(DialCount));
    clock.Advance(59s);
    EXPECT_EQ(modem.Finish().Message(), "No answer");
    EXPECT_THAT(seen.events, ElementsAre(DialTimeout, NoCarrier, ConnectFailed));
    EXPECT_FALSE(device.IsOffHook());

    modem.AutoAnswer(2).OrThrow();
    device.RingIn({}, 1);
    ASSERT_TRUE(seen.Await(Ring));
    clock.Advance(1min);
    device.RingIn({});
    ASSERT_TRUE(WaitFor([&] { return device.IsOffHook(); }));
    EXPECT_GE(device.Log().count("< RING"), 3) << "a ring of an earlier call was counted";
    clock.Advance(60s);
    EXPECT_FALSE(modem.Finish());
    EXPECT_TRUE(seen.Await(AnswerTimeout));

    device.RingIn(farEnd.Path());
    ASSERT_TRUE(seen.Await(IsConnected));
    EXPECT_FALSE(modem.IsArmed());

    modem.SetMonitoring(true);
    seen.received.clear();
    farEnd.Write("BUSY\r");
    ASSERT_TRUE(WaitFor([&] { return seen.received == "BUSY\r"; }));
    EXPECT_TRUE(modem.IsConnected());
    device.DropCarrier();
    EXPECT_TRUE(WaitFor([&] { return !modem.IsConnected(); }));
}

TEST_F(Modem, DialProgressRetriesRunsOutAndCancels)
{
    test::TGui gui;
    device.ScriptDials({"BUSY", "NO DIALTONE", "BUSY"});
    gui.When("Dial Progress", [](const test::TControl&) {});
    EXPECT_EQ(DialWithProgress(nullptr, modem, {"5551234", 2, 0s}).Message(), "No dial tone");
    EXPECT_TRUE(DialWithProgress(nullptr, modem, {"5551234", 3, 1s}));
    EXPECT_EQ(device.Dialled().size(), 4);
    modem.Cancel().OrThrow();
    ASSERT_TRUE(WaitFor([&] { return !device.IsOffHook(); }));
    modem.Initialize().OrThrow();

    device.ScriptDials({"BUSY", rig::TSimulatedModem::NoAnswer});
    gui.When("Dial Progress", [](const test::TControl& window) {
        window["lblAttempt"].WaitForText("2 of 3");
        window["lblLastResult"].WaitForText("The line is busy");
        window.Screenshot("dial_progress");
        window["btnCancel"].Click();
    });
    EXPECT_EQ(DialWithProgress(nullptr, modem, {"5551234", 3, 1s}).Message(), "Cancelled");
    EXPECT_EQ(modem.State(), ModemState::Idle);
    EXPECT_TRUE(WaitFor([&] { return !device.IsOffHook(); }));
}

TEST(ModemOnAFakeLine, TakesNoByteBeyondTheConnectReplyAndSurvivesItsHandlers)
{
    const TestClock clock;
    rig::TFakeLine line;
    auto modem = std::make_unique<TModem>(line);
    EXPECT_FALSE(modem->StartDial("1"));
    line.Open(1, {}).OrThrow();
    EXPECT_FALSE(modem->StartDial(";"));
    modem->StartDial("1").OrThrow();
    line.Receive("ATDT1\r\r\nRINGING\r\n\r\nCONNECT\r\n\nID=");
    QObject::connect(modem.get(), &TModem::EventOccurred, [&](ModemEvent event) {
        EXPECT_NE(event, Ring);
        if (event == Connect)
            modem.reset();
    });
    EXPECT_TRUE(modem->Finish());
    EXPECT_EQ(*line.ReadAvailable(), "\nID=");
}

TEST(ModemEntries, AreKeptInTheDatabaseBesideDefault)
{
    EXPECT_EQ(*LoadModemEntries(), std::vector{DefaultModemEntry()});
    const ModemEntry field{.name = "Field", .configCmd = "ATZ^M|ATS0=0^M", .busyMsg = "ENGAGED"};
    SaveModemEntry(field).OrThrow();
    EXPECT_FALSE(SaveModemEntry({.name = "a]b"}));
    EXPECT_EQ(*LoadModemEntries(), (std::vector{DefaultModemEntry(), field}));
    DeleteModemEntry("FIELD").OrThrow();
    DeleteModemEntry("default").OrThrow();
    EXPECT_EQ(LoadModemEntries()->size(), 1U);
    EXPECT_TRUE(test::ReadFile("modems.ini").contains("[Default]"));
}

} // namespace
} // namespace telvo
