#include "kits/speech/speechkit.h"
#include "tests/dialer/program/ringhost_fixture.h"
#include "tests/support/wave_file.h"

#include <cmath>
#include <numbers>

namespace telvo::dialer {
namespace {

using test::WaitFor;
using testing::Contains;
using testing::ElementsAre;

constexpr int DecoderRate = 22050;

QByteArray BytesOf(const std::vector<std::int16_t>& samples)
{
    return {reinterpret_cast<const char*>(samples.data()), std::ssize(samples) * 2};
}

/// The touch tones 1, 4 and 7, loud enough for their samples to hold the byte DLE.
QByteArray TouchTones()
{
    constexpr int Rate = 11025;
    std::vector<std::int16_t> samples;
    for (const double row : {697, 770, 852}) {
        for (int index = 0; index < Rate / 5; ++index) {
            const double phase = 2 * std::numbers::pi * index / Rate;
            samples.push_back(static_cast<std::int16_t>(16000 * (std::sin(phase * row) + std::sin(phase * 1209))));
        }
        samples.resize(samples.size() + Rate / 5);
    }
    return test::WaveFile(BytesOf(samples), Rate);
}

QString DecodeTouchTones(const QByteArray& heard)
{
    Sound sound;
    for (const char sample : heard)
        sound.samples.push_back(static_cast<std::int16_t>((static_cast<unsigned char>(sample) - 128) * 256));
    test::WriteFile("heard.raw", BytesOf(Resampled(sound, DecoderRate).samples));
    return test::RunProgram("multimon-ng", {"-q", "-t", "raw", "-a", "DTMF", "heard.raw"})
        .output.remove("DTMF: ")
        .remove('\n');
}

class VoiceCall : public RinghostWithModem {
protected:
    VoiceCall()
    {
        alarm.ackCode = "2580";
        alarm.voiceReps = 1;
    }

    /// Each sound must be that phrase. A "#" marks digits, and "*" stands for any sound.
    void ExpectHeard(const QStringList& phrases, qsizetype first = 0)
    {
        const QByteArrayList sounds = modem.Sounds().mid(first);
        ASSERT_EQ(sounds.size(), phrases.size());
        for (qsizetype index = 0; const QString& phrase : phrases) {
            QByteArray expected;
            const TSpeechRoute route([&](const Sound& sound) {
                for (const std::int16_t sample : sound.samples)
                    expected += static_cast<char>(0x80 ^ (sample >> 8));
                return true;
            });
            (phrase.startsWith('#') ? PlayWavDigits : PlayWavString)(qPrintable(phrase));
            const QByteArray& heard = sounds[index++];
            EXPECT_TRUE(phrase == "*" || heard == expected) << qPrintable(phrase);
            EXPECT_GT(std::set(heard.begin(), heard.end()).size(), 20U) << qPrintable(phrase) << " is silent";
        }
    }

    AlarmDetails alarm = test::SampleAlarm();
};

TEST_F(VoiceCall, SpeaksTheAlarmAndTakesItsCode)
{
    test::WriteFile("Unit12/Voice/7.wav", TouchTones());
    alarm.custMsgNum = 7;
    alarm.recitePN = alarm.reciteCM = alarm.reciteCC = true;
    alarm.unitPN = "4-2";
    constexpr int Prompt = 8;
    modem.PressKeysDuring(Prompt, "25980");
    modem.HoldSound(Prompt);
    Start(1.5);
    const int id = Add(test::UntilAck(dt_Voice, "1;P2^M"), alarm);

    ASSERT_TRUE(WaitFor([&] { return modem.Sounds().size() == Prompt; }));
    EXPECT_EQ(dialer->TotalCount(), 1);
    EXPECT_EQ(dialer->GetAlarmStatus(id), as_VoiceCall);
    modem.HoldSound(0);

    EXPECT_THAT(EventsAtEnd(id, as_Acked), ElementsAre(14, 18, 25, 12));
    EXPECT_EQ(modem.Dialled(), QStringList{"1,2"});
    ExpectHeard({"HELLOTHISIS", "4", "2", "ALARM CHANNEL 5", "*", "IS TWO HIGH", "OCCURED 9.5 ft",
                 "ENTER ACKNOWLEDGEMENTCODE", "ALARM ID NUMBER", "#0001", "ALARM ACKNOWLEDGED BY", "1", "2",
                 "GOODBYE"});
    const QByteArray message = modem.Sounds().value(4);
    EXPECT_EQ(DecodeTouchTones(message), "147");
    EXPECT_TRUE(message.contains('\x10'));
    EXPECT_EQ(message.size(), 8000 * 6 / 5);
    EXPECT_TRUE(WaitFor([&] { return !modem.IsOffHook(); }));
}

TEST_F(VoiceCall, AWrongCodeOrAPrefixOnBothTriesDoesNotAcknowledge)
{
    constexpr int SoundsInCall = 8;
    for (int call = 0; const char* keys : {"25", "0852"}) {
        modem.PressKeysDuring(call * SoundsInCall + 4, keys);
        modem.PressKeysDuring(call++ * SoundsInCall + 5, keys);
    }
    alarm.maxCalls = 2;
    Start(2.5);
    const std::vector<int> events = CallOut(test::UntilAck(dt_Voice, PersonNumber), alarm);
    EXPECT_THAT(events, Contains(13).Times(2));
    ExpectHeard({"HELLOTHISIS", "IS TWO HIGH", "OCCURED 9.5 ft", "ENTER ACKNOWLEDGEMENTCODE",
                 "ERROR ENTER ACKNOWLEDGEMENTCODE", "ALARM ID NUMBER", "#0001", "GOODBYE"},
                SoundsInCall);
}

TEST_F(VoiceCall, ACallerNamesTheAlarmAndAcknowledgesIt)
{
    test::WriteFile("Shared/70.WAV", TouchTones());
    alarm.custMsgNum = 70;
    modem.ScriptDials({"BUSY"});
    // In a burst and one by one, as the modem's reports come in reads of their own.
    modem.PressKeysDuring(2, "0002");
    modem.PressKeysOneByOne(5, "0001");
    modem.PressKeysDuring(9, "25");
    modem.PressKeysOneByOne(10, "2580");
    const test::TControl main = Start(2.5);
    dialer->IniGlobalWavDir(test::HomePath("Shared"));
    const int id = Add(test::UntilAck(dt_Voice, PersonNumber, 600), alarm);
    main["lblPortStatus"].WaitForText("P1: Answering *");
    modem.RingIn({});

    EXPECT_THAT(EventsAtEnd(id, as_Acked), testing::IsSupersetOf({16, 26, 11}));
    ExpectHeard({"Telvo7000 ALARM EXISTS", "ENTER ALARM ID", "ERROR", "Telvo7000 ALARM EXISTS", "ENTER ALARM ID", "*",
                 "IS TWO HIGH", "OCCURED 9.5 ft", "ENTER ACKNOWLEDGEMENTCODE", "ERROR ENTER ACKNOWLEDGEMENTCODE",
                 "ALARM ID", "#0001", "ACKNOWLEDGED", "GOODBYE"});
    EXPECT_EQ(DecodeTouchTones(modem.Sounds().value(5)), "147");
}

TEST_F(VoiceCall, ACallerWhoKeysAPrefixOnBothTriesDoesNotAcknowledge)
{
    constexpr int Condition = 3;
    alarm.maxCalls = 1;
    modem.ScriptDials({"BUSY"});
    modem.PressKeysDuring(2, "0001");
    modem.PressKeysDuring(5, "25");
    modem.PressKeysDuring(6, "25");
    modem.HoldSound(Condition);
    const test::TControl main = Start(2.5);
    const int id = Add(test::UntilAck(dt_Voice, PersonNumber, 600), alarm);
    main["lblPortStatus"].WaitForText("P1: Answering *");
    modem.RingIn({});

    ASSERT_TRUE(WaitFor([&] { return modem.Sounds().size() == Condition; }));
    EXPECT_EQ(dialer->TotalCount(), 1);
    EXPECT_EQ(dialer->GetAlarmStatus(id), as_VoiceAnswered);
    modem.HoldSound(0);

    ASSERT_TRUE(WaitFor([&] { return modem.Sounds().size() == 9 && !modem.IsOffHook(); }));
    ExpectHeard({"Telvo7000 ALARM EXISTS", "ENTER ALARM ID", "IS TWO HIGH", "OCCURED 9.5 ft",
                 "ENTER ACKNOWLEDGEMENTCODE", "ERROR ENTER ACKNOWLEDGEMENTCODE", "ALARM ID NUMBER", "#0001",
                 "GOODBYE"});
    EXPECT_NE(dialer->GetAlarmStatus(id), as_Acked);
    EXPECT_THAT(test::EventCodesOf(id), testing::AllOf(Contains(26), testing::Not(Contains(11))));
}

TEST_F(VoiceCall, InformsAsOftenAsAskedAndFallsBackToTheSpeakerphone)
{
    alarm.voiceReps = 2;
    Start(2.5);
    EXPECT_THAT(CallOut(test::Inform(dt_Voice, PersonNumber), alarm), ElementsAre(15, 18, 24, 25, 9));
    ExpectHeard(
        {"HELLOTHISIS", "IS TWO HIGH", "OCCURED 9.5 ft", "HELLOTHISIS", "IS TWO HIGH", "OCCURED 9.5 ft", "GOODBYE"});

    // The refusals must not pass for a missing dial tone.
    modem.RefuseStreaming();
    EXPECT_THAT(CallOut(test::Inform(dt_Voice, PersonNumber)), ElementsAre(15, 18, 24, 25, 9));
    EXPECT_THAT(modem.Log(), Contains("speakerphone").Times(3));
}

} // namespace
} // namespace telvo::dialer
