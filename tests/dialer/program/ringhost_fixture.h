#pragma once

#include "common/dialout/dialer_automation.h"
#include "platform/core/ini_file.h"
#include "platform/messages/message_window.h"
#include "tests/dialer/fixtures/sample_alarms.h"
#include "tests/gui/program.h"
#include "tests/rig/modem/simulated_modem.h"
#include "tests/support/fake_time.h"
#include "tests/support/files.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

namespace telvo::dialer {

/// The real program, worked through its client as the manager does.
class Ringhost : public testing::Test {
protected:
    Ringhost()
    {
        test::InstallRinghost();
        Set("Log", "1", "Dialer");
        Set("ModemTimeout", "4");
    }

    static void Set(const QString& key, const QString& value, const QString& section = "DialPort1")
    {
        UpdateIni(SettingsPath(), [&](TIniDocument& ini) { ini.WriteString(section, key, value); }).OrThrow();
    }
    static bool Logs(const QByteArray& text)
    {
        return test::WaitFor([&] { return test::ReadFile("Ringhost.Log").contains(text); });
    }

    void Connect()
    {
        dialer = CoTelvoDialer().Value();
        statusMessage = dialer->IniClientWinMsg(window.Handle());
        ASSERT_TRUE(dialer->IniUnit(test::SampleUnit, {}, test::SampleUnitFolder()));
    }
    int Add(const Destination& to, const AlarmDetails& alarm = test::SampleAlarm())
    {
        return dialer->AddAlarm(alarm, EncodeDestinations({to}));
    }
    /// Waits for the status message, and gives the alarm's events.
    std::vector<int> CallOut(const Destination& to, const AlarmDetails& alarm = test::SampleAlarm())
    {
        return EventsAtEnd(Add(to, alarm), as_SelfAcked);
    }
    std::vector<int> EventsAtEnd(int id, AlarmStatus status)
    {
        EXPECT_TRUE(test::WaitFor([&] { return ended.contains(id); }, std::chrono::seconds(90)));
        EXPECT_EQ(ended[id], status);
        return test::EventCodesOf(id);
    }

    MessageNumber statusMessage = 0;
    std::map<MessageParam, MessageParam> ended;
    TMessageWindow window{[this](const Message& message) {
        if (message.number == statusMessage)
            ended[message.wParam] = message.lParam;
    }};
    std::unique_ptr<ITelvoDialer> dialer;
};

/// The same with a modem on its port, and with its windows at hand.
class RinghostWithModem : public Ringhost {
protected:
    static constexpr auto PersonNumber = "12";

    RinghostWithModem()
    {
        modem.AddNumber(PersonNumber, rig::TSimulatedModem::Person);
        Set("ComPort", "1");
        Set("ConnectedTimeout", "300");
    }

    /// Its clock runs `speed` times as fast as the modem's.
    test::TControl Start(double speed)
    {
        program.emplace(
            "Ringhost", QStringList(),
            test::ProcessOptions{.environment = test::FakeTimeEnvironment(DateTime(2024, 3, 5, 12, 0, 0), speed)});
        (*program)["frmMain"]["lblPortStatus"].WaitForText("P1: Idle");
        Connect();
        return (*program)["frmMain"];
    }

    rig::TSimulatedModem modem;
    std::optional<test::TGuiProgram> program;
};

} // namespace telvo::dialer
