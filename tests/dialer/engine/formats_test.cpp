#include "dialer/base/dialer_settings.h"
#include "dialer/calls/pager_texts.h"
#include "dialer/port/modem_input.h"
#include "dialer/port/voice_stream.h"
#include "dialer/queue/event_codes.h"
#include "kits/siren/alarm_texts.h"
#include "tests/dialer/fixtures/sample_alarms.h"
#include "tests/rig/line/fake_line.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

namespace telvo::dialer {
namespace {

TEST(DialerSettings, RangesApplyAndCommandsKeepTheirPipes)
{
    test::WriteFile("telvo.ini", "[DialPort1]\nPortType=31\nComPort=9\nComBaud=4800\nModemTimeout=0\nConnectTimeout=5\n"
                                 "ConnectedTimeout=300\nInitCmd=ATS7|30^M\nHangupCmd=a|b\nEmailConnect=0\n");
    const DialerSettings settings = ReadDialerSettings().Value();
    EXPECT_TRUE(
        settings.port ==
        TPortParams(
            {.connectedTimeout = std::chrono::seconds(300), .comPort = 1, .initCmd = "ATS7=30^M", .hangupCmd = "a|b"}));
    WriteDialerSettings(settings).OrThrow();
    EXPECT_THAT(test::ReadLines("telvo.ini"),
                testing::IsSupersetOf({"VoiceCmd=AT+FCLASS|8", "InitCmd=ATS7|30^M", "ComPort=1", "EmailConnect=0"}));
    EXPECT_FALSE(test::ReadFile("telvo.ini").contains("LibPath"));
}

TEST(ModemInput, KeepsWhatFollowsAPacketAndSearchesAFullBuffer)
{
    TModemInput input;
    input.ArmForText("OK");
    input.Receive("noise o");
    EXPECT_FALSE(input.Buffer().Match("OK"));
    input.Receive("k" + QByteArray("O").leftJustified(31, '.') + "K!");
    EXPECT_TRUE(input.Buffer().Match("OK"));
    EXPECT_FALSE(input.ArmForBytes(33));
    EXPECT_TRUE(input.Buffer().Match("ok"));
    EXPECT_FALSE(input.Buffer().Match("KO"));

    // Line noise between the characters of a reply does not hide it, and what follows is still held.
    input.Clear();
    input.ArmForText("OK");
    input.Receive("\r\nK.O");
    EXPECT_FALSE(input.Buffer().Match("OK"));
    input.Receive("\x7f\x01k\r\nID=");
    EXPECT_TRUE(input.Buffer().Match("OK"));
    EXPECT_EQ(input.Buffer().Text(), "O\x7f\x01k");
    input.ArmForText("id=");
    EXPECT_EQ(input.Buffer().Text(), "ID=");
}

TEST(VoiceStream, PassesEachKeyPressUpOnceWhateverTheModemSends)
{
    const auto report = [](const char* keys) {
        QByteArray reports;
        for (const char* key = keys; *key; ++key)
            reports += "\x10/" + KeypadPattern(QChar::fromLatin1(*key));
        return reports;
    };
    // What the modem sends, in the pieces that it comes in, and the keys that it holds.
    const std::pair<QByteArrayList, const char*> cases[] = {
        {{"\x10"
          "1\x10"
          "4"},
         "14"},
        {{"\x10/\x10"
          "7\x10"
          "7\x10"
          "7\x10~"},
         "7"},
        {{"\x10/\x10"
          "2\x10~\x10/\x10"
          "2\x10~"},
         "22"},
        {{"\x10", "/\x10", "#", "\x10", "#\x10",
          "~\x10"
          "0"},
         "#0"},
        {{"OK\r\n\x10"
          "5\x10"
          "b\x10"
          "d\x10\x03"
          "CONNECT\r\n\x10"
          "*"},
         "5*"},
        {{"\x10"
          "9\x10~"},
         "9"},
    };
    for (const auto& [pieces, keys] : cases) {
        rig::TFakeLine line;
        TVoiceStream stream(line, {}, std::chrono::seconds(1), [](const auto&, auto) { return false; });
        QByteArray passed;
        for (const QByteArray& piece : pieces)
            passed += stream.Receive(piece);
        EXPECT_EQ(passed, report(keys)) << pieces.join().toPercentEncoding().constData();
        EXPECT_EQ(DLEStrToStr(QString::fromLatin1(passed)), QString(keys));
    }
}

TEST(PagerTexts, BlocksAndDialStrings)
{
    EXPECT_EQ(TapBlocks("1", {}), QByteArrayList{"\0021\r\r\003050\r"});
    EXPECT_THAT(TapBlocks("1234567", {QString(150, 'x')}),
                testing::ElementsAre(testing::SizeIs(74 + 6), testing::SizeIs(74 + 6), testing::SizeIs(10 + 7)));
    EXPECT_EQ(TapDialNumber("1-800 555a12A"), "1800555");
    EXPECT_EQ(TapPagerId("1-800 555a12A"), "12A");

    const std::pair<const char*, const char*> pages[] = {
        {"555 12-34", "5551234@5550142*5*0017#"}, {"9p555w(i)d#", "9,555@5*0017#"}, {"555,1", "555,1"}, {"()", ""}};
    for (const auto& [number, dialed] : pages)
        EXPECT_EQ(BuildNumericPage({.id = 17, .alarm = {test::SampleAlarm(), {test::Inform(dt_NumPg, number)}}}),
                  dialed);
}

TEST(EventDescription, NamesTheDestinationAndTheRounds)
{
    const TAlarmInfo alarm{test::SampleAlarm(3), {test::Inform(dt_Voice, "555")}};
    EXPECT_EQ(EventDescription(EventCode::DialingInformOnly, alarm),
              "Dialing 'inform only' destination: 3, \"Ann\" (\"555\")");
    EXPECT_EQ(EventDescription(EventCode::OutOfCalls, alarm), "Alarm acked by max calling rounds (3)");
}

} // namespace
} // namespace telvo::dialer
