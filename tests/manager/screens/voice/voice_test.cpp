// The voice screen, and recording a custom phrase for the dial-out server.

#include "common/uaf/uaf_code.h"
#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "manager/screens/voice/wave_recorder.h"
#include "platform/audio/sound.h"
#include "platform/core/file_names.h"
#include "platform/core/folders.h"
#include "platform/core/ini_file.h"
#include "tests/manager/fixtures/screens/screen_fixture.h"
#include "tests/support/files.h"
#include "tests/support/pdf.h"
#include "tests/support/wait.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QtEndian>

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace telvo::test {
namespace {

using namespace manager;

constexpr int Rate = 11025;

QByteArray Tone(double hertz, double seconds)
{
    QByteArray samples;
    for (int at = 0; at < static_cast<int>(Rate * seconds); ++at)
        samples.append(static_cast<char>(128 + std::lround(100 * std::sin(2 * std::numbers::pi * hertz * at / Rate))));
    return samples;
}

/// The strength of one frequency in the samples.
double Strength(const std::vector<std::int16_t>& samples, double hertz)
{
    const double step = 2 * std::numbers::pi * hertz / Rate;
    double real = 0;
    double imaginary = 0;
    for (std::size_t at = 0; at < samples.size(); ++at) {
        real += samples[at] * std::cos(step * at);
        imaginary += samples[at] * std::sin(step * at);
    }
    return std::hypot(real, imaginary);
}

/// The recorder takes its sound from this file of raw samples, at the pace of a device: the machine may have none.
void FeedRecorder(const QByteArray& samples)
{
    WriteFile("input.raw", samples);
    ASSERT_TRUE(
        UpdateIni(SettingsPath(), [](TIniDocument& ini) { ini.WriteString("Devices", "SoundInput", "input.raw"); }));
}

/// The fed sound lasts as long as a speaker's would.
void WaitForSound(double seconds)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(WaitFor([&] { return clock.elapsed() > seconds * 1000; }));
}

/// A chunk of a RIFF file, padded to an even size.
QByteArray Chunk(const QByteArray& id, const QByteArray& body)
{
    QByteArray size(4, '\0');
    qToLittleEndian<std::uint32_t>(body.size(), size.data());
    return id + size + body + QByteArray(body.size() % 2, '\0');
}

TEST(WaveSamples, AreTheDataChunkWhereverItLies)
{
    const QByteArray format = Chunk("fmt ", QByteArray(16, 'f'));
    const auto wave = [](const QByteArray& chunks) { return Chunk("RIFF", "WAVE" + chunks); };
    const std::pair<QByteArray, QByteArray> cases[] = {
        {wave(format + Chunk("data", "abcd")), "abcd"},
        {wave(format + Chunk("LIST", "odd") + Chunk("data", "abc")), "abc"},
        {wave(format + Chunk("data", "abcd") + Chunk("LIST", "afterwards")), "abcd"},
        {wave(format + Chunk("LIST", "no data")), ""},
        {Chunk("RIFX", "WAVE" + format + Chunk("data", "abcd")), ""},
        {"abcd", ""},
    };
    for (const auto& [file, samples] : cases)
        EXPECT_EQ(SamplesOf(file), samples) << file.toHex().toStdString();
}

TEST(VoiceScreen, RecordsAPhraseThatTheDialoutServerPlays)
{
    TScreenFixture site;
    site.Set(reg::NumberOfPhrases, 32);
    site.Set(reg::PcAlarmDialout, 1);
    site.SetText(reg::VoiceDescription(5), "High wet well");
    Settings().options.useDialoutServer = true;
    FeedRecorder(Tone(440, 2));
    site.OpenWindow(Access::Programming);
    const TControl voice = site.Open(ScreenKind::Voice);
    EXPECT_EQ(voice["lblRecorded5"].Text(), " - never -");
    // When the PC makes the calls, the unit recites no status report.
    EXPECT_EQ(voice["pgVoice"].Items(), (QStringList{"Settings", "Custom Voice"}));
    EXPECT_FALSE(voice["chkBattery"].IsShown());

    site.gui.When("frmCustomWave", [&](const TControl& wave) {
        EXPECT_EQ(wave["lblRecorded"].Text(), " - never -");
        EXPECT_EQ(wave["txtDescription"].Text(), "High wet well");
        EXPECT_FALSE(wave["btnPlay"].IsEnabled());
        wave["btnRecord"].Click();
        EXPECT_FALSE(wave["btnRecord"].IsEnabled());
        WaitForSound(2.3);
        wave["btnStop"].Click();
        EXPECT_TRUE(wave["btnPlay"].IsEnabled());
        wave["txtDescription"].SetText("Wet well high");
        wave.Screenshot("frmCustomWave");
        wave["btnOK"].Click();
    });
    voice["btnRecord5"].Click();
    EXPECT_EQ(site.Text(reg::VoiceDescription(5)), "Wet well high");
    EXPECT_NE(voice["lblRecorded5"].Text(), " - never -");

    // Where the dial-out server looks for the unit's phrase 5.
    const QString played = ResolvePath(JoinPath(site.unit->Directory(), "Voice/5.WAV"));
    ASSERT_TRUE(FileExists(played));
    const QByteArray file = ReadFile(played);
    EXPECT_EQ(qFromLittleEndian<std::uint16_t>(file.constData() + 22), 1);
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(file.constData() + 24), 11025U);
    EXPECT_EQ(qFromLittleEndian<std::uint16_t>(file.constData() + 34), 8);
    const Sound sound = ReadWaveFile(played).Value();
    EXPECT_NEAR(std::ssize(sound.samples), 22050, 100);
    double strongest = 0;
    int peak = 0;
    for (int hertz = 100; hertz <= 2000; hertz += 20) {
        if (const double strength = Strength(sound.samples, hertz); strength > strongest) {
            strongest = strength;
            peak = hertz;
        }
    }
    EXPECT_EQ(peak, 440);
}

TEST(VoiceScreen, ARecordingIsKeptOnlyByOKAndAFailedDeviceLosesNothing)
{
    TScreenFixture site;
    site.Set(reg::NumberOfPhrases, 32);
    site.Set(reg::PcAlarmDialout, 1);
    Settings().options.useDialoutServer = true;
    site.OpenWindow(Access::Programming);
    WriteFile(JoinPath(site.unit->Directory(), "voice/3.wav"), "an old message");
    const TControl voice = site.Open(ScreenKind::Voice);

    FeedRecorder(Tone(300, 0.2));
    site.gui.When("frmCustomWave", [&](const TControl& wave) {
        wave["btnRecord"].Click();
        WaitForSound(0.3);
        wave["btnStop"].Click();
        wave["btnPlay"].Click();
        if (QMediaDevices::audioOutputs().isEmpty()) {
            EXPECT_EQ(wave["lblError"].Text(),
                      "Could not open the output device for playing: there is no sound output device.");
        } else {
            wave["btnStop"].Click();
        }
        EXPECT_TRUE(wave["btnPlay"].IsEnabled());
        wave["btnCancel"].Click();
    });
    voice["btnRecord3"].Click();
    EXPECT_EQ(ReadFile(JoinPath(site.unit->Directory(), "voice/3.wav")), "an old message");

    // With no device to record from, the operator is told, and OK keeps the old message.
    ASSERT_TRUE(
        UpdateIni(SettingsPath(), [](TIniDocument& ini) { ini.WriteString("Devices", "SoundInput", "missing.raw"); }));
    site.gui.When("frmCustomWave", [&](const TControl& wave) {
        wave["btnRecord"].Click();
        EXPECT_EQ(wave["lblError"].Text(), "Could not open the input device for recording: there is no file " +
                                               JoinPath(ProgramFolder(), "missing.raw") + ".");
        EXPECT_TRUE(wave["btnRecord"].IsEnabled());
        wave.Screenshot("frmCustomWave-error");
        wave["btnOK"].Click();
    });
    voice["btnRecord3"].Click();
    EXPECT_EQ(ReadFile(JoinPath(site.unit->Directory(), "voice/3.wav")), "an old message");

    // A recording that cannot replace the old message is reported, and the dialog stays open.
    FeedRecorder(Tone(300, 0.2));
    {
        const TUnwritableFolder unwritable(JoinPath(site.unit->Directory(), "voice"));
        site.gui.When("frmCustomWave", [&](const TControl& wave) {
            wave["btnRecord"].Click();
            WaitForSound(0.3);
            wave["btnStop"].Click();
            wave["btnOK"].Click();
            EXPECT_TRUE(wave.IsShown());
            EXPECT_TRUE(wave["lblError"].Text().contains("3.wav")) << wave["lblError"].Text().toStdString();
            wave["btnCancel"].Click();
        });
        voice["btnRecord3"].Click();
    }
    EXPECT_EQ(ReadFile(JoinPath(site.unit->Directory(), "voice/3.wav")), "an old message");

    // OK stops a recording that is still running, and keeps it.
    site.gui.When("frmCustomWave", [&](const TControl& wave) {
        wave["btnRecord"].Click();
        WaitForSound(0.3);
        wave["btnOK"].Click();
    });
    voice["btnRecord3"].Click();
    const QByteArray kept = ReadFile(JoinPath(site.unit->Directory(), "voice/3.wav"));
    EXPECT_TRUE(kept.startsWith("RIFF"));
    EXPECT_EQ(kept.size(), 44 + 2205);
}

TEST(VoiceScreen, SettingsPhrasesAndTheStatusList)
{
    TScreenFixture site;
    site.Set(reg::NumberOfPhrases, 32);
    site.Set(reg::VoiceReportBitmap, 0x0421);
    site.Set(reg::VoiceStatusNumber(1), 255);
    site.Set(reg::VoiceStatusNumber(2), 3);
    site.Set(reg::VoiceAlarmNumber(2), 64);
    site.Set(reg::VoiceAlarmNumber(1), 7);
    // An unknown code is skipped, and each line keeps its own custom number.
    site.SetPoint(reg::VoiceStatusSourceUaf(0), "I,0,0");
    site.Set(reg::VoiceStatusSourceUaf(1), 0x7FFF0000);
    site.SetPoint(reg::VoiceStatusSourceUaf(2), "O,0,1");
    site.SetPoint(reg::VoiceStatusSourceUaf(3), "I,0,2");
    // 32 is no phrase of 32.
    for (const auto& [item, number] : {std::pair{0, 4}, std::pair{1, 9}, std::pair{2, 6}, std::pair{3, 32}})
        site.Set(reg::VoiceStatusCustomVoiceNumber(item), number);
    for (int item = 4; item < 64; ++item)
        site.Set(reg::VoiceStatusCustomVoiceNumber(item), 17);
    site.OpenWindow(Access::Programming);
    const TControl voice = site.Open(ScreenKind::Voice);

    for (const char* checked : {"chkIncoming", "chkStatusMessages", "chkC"})
        EXPECT_TRUE(voice[checked].IsChecked()) << checked;
    EXPECT_FALSE(voice["chkLocal"].IsChecked());
    voice["chkC"].Click();
    EXPECT_EQ(site.Integer(reg::VoiceReportBitmap), 0x0021);
    site.gui.Answer("Changing the number of phrases in the Telvo 7000 will erase all current custom voice messages. "
                    "Are you sure you want to do this?",
                    "No");
    voice["rdo64"].Click();
    EXPECT_TRUE(voice["rdo32"].IsChecked());
    EXPECT_EQ(site.TakeWrites(), std::vector<int>{reg::VoiceReportBitmap});

    voice["pgVoice"].Pick("Custom Voice");
    EXPECT_EQ(voice["lblStatus1"].Text(), "not used");
    EXPECT_EQ(voice["lblStatus2"].Text(), "I,0,2");
    EXPECT_EQ(voice["lblAlarm2"].Text(), "not used");
    EXPECT_EQ(voice["lblAlarm1"].Text(), "A,7");
    EXPECT_TRUE(voice["txtDescription31"].IsShown());
    EXPECT_FALSE(voice["txtDescription32"].IsShown());
    EXPECT_FALSE(voice["btnRecord0"].IsShown());
    EXPECT_FALSE(voice["btnIdMessage"].IsShown());
    voice.Screenshot("frmTelvoVoice-phrases");

    voice["pgVoice"].Pick("Status UAFs");
    const TControl lines = voice["lstSelected"];
    ASSERT_EQ(lines.Items().size(), 3);
    lines.Pick(lines.Items()[0]);
    EXPECT_TRUE(voice["chkCustom"].IsChecked());
    EXPECT_EQ(voice["spinNum"].Text(), "4");
    lines.Pick(lines.Items()[2]);
    EXPECT_FALSE(voice["chkCustom"].IsChecked());
    lines.Pick(lines.Items()[1]);
    EXPECT_EQ(voice["spinNum"].Text(), "6");
    voice["Move to End"].Click();
    voice.Screenshot("frmTelvoVoice-status");
    voice["Commit"].Click();
    EXPECT_EQ(site.Integer(reg::VoiceStatusSourceUaf(1)), StrToUafCode(u"I,0,2"));
    EXPECT_EQ(site.Integer(reg::VoiceStatusSourceUaf(2)), StrToUafCode(u"O,0,1"));
    EXPECT_EQ(site.Integer(reg::VoiceStatusCustomVoiceNumber(0)), 4);
    EXPECT_EQ(site.Integer(reg::VoiceStatusCustomVoiceNumber(1)), 32);
    EXPECT_EQ(site.Integer(reg::VoiceStatusCustomVoiceNumber(2)), 6);
    for (const int item : {3, 32, 63})
        EXPECT_EQ(site.Integer(reg::VoiceStatusCustomVoiceNumber(item)), 255) << item;
    EXPECT_EQ(site.Integer(reg::VoiceStatusSourceUaf(3)), 0);

    // Until Commit, neither a move nor a number reaches the unit, so a No at OK leaves its list as it was.
    site.TakeWrites();
    lines.Pick(lines.Items()[0]);
    voice["Move to End"].Click();
    lines.Pick(lines.Items()[2]);
    voice["spinNum"].SetText("5");
    site.gui.Answer("The UAF List has changed and not been sent to the unit.", "No");
    voice["btnOK"].Click();
    EXPECT_EQ(site.TakeWrites(), std::vector<int>());
    EXPECT_EQ(site.Integer(reg::VoiceStatusSourceUaf(0)), StrToUafCode(u"I,0,0"));
    for (const auto& [item, number] : {std::pair{0, 4}, std::pair{1, 32}, std::pair{2, 6}})
        EXPECT_EQ(site.Integer(reg::VoiceStatusCustomVoiceNumber(item)), number) << item;
}

TEST(VoiceScreen, PrintsEveryPhraseThatTheUnitHasForAViewer)
{
    TScreenFixture site;
    PrintToPdf();
    SetLogOptions({.debugLevel = 3});
    site.Set(reg::NumberOfPhrases, 64);
    site.SetPoint(reg::VoiceStatusSourceUaf(3), "I,0,12");
    for (int phrase = 0; phrase < 64; ++phrase) {
        site.Set(reg::VoiceStatusNumber(phrase), 255);
        site.Set(reg::VoiceAlarmNumber(phrase), 255);
    }
    site.SetText(reg::VoiceDescription(0), "Wet well high");
    site.Set(reg::VoiceStatusNumber(0), 3);
    site.Set(reg::VoiceAlarmNumber(0), 12);
    site.SetText(reg::VoiceDescription(63), "Last phrase of all");
    site.OpenWindow(Access::StatusOnly);
    const TControl voice = site.Open(ScreenKind::Voice);
    voice["pgVoice"].Pick("Custom Voice");
    voice.Screenshot("frmTelvoVoice-print");
    site.gui.Answer("QPrintDialog", "Print");
    voice["Print"].Click();

    ASSERT_TRUE(WaitFor([] { return PrintedFiles().size() == 1; }));
    SaveScreenshot(PdfPicture(PrintedFiles()[0]), "frmTelvoVoice-printed");
    const QStringList pages = PdfPages(PrintedFiles()[0]);
    // 64 rows do not fit on one page.
    ASSERT_EQ(pages.size(), 2);
    const QString printed = pages.join('\n');
    EXPECT_TRUE(printed.contains("Custom Voice programming for Telvo 7000: '" + site.unit->Name() + "'"));
    EXPECT_TRUE(printed.contains(QRegularExpression("Num\\. +Description +Status UAF +Alarm UAF +Last Recorded")));
    EXPECT_TRUE(printed.contains(QRegularExpression("\\n *0 +Wet well high +I,0,12 +A,12 +- never -")));
    EXPECT_TRUE(printed.contains(QRegularExpression("\\n *1 +-none- +not used +not used +- never -")));
    EXPECT_TRUE(pages[1].contains(QRegularExpression("63 +Last phrase of all +not used")));
    EXPECT_EQ(site.CountLogged("Printing Voice Configuration Report to " + PrintedFiles()[0]), 1);
}

TEST(VoiceScreen, ThePhraseCountIsAskedOnlyWhenItChanges)
{
    TScreenFixture site;
    site.Set(reg::NumberOfPhrases, 32);
    site.SetText(reg::VoiceDescription(40), "Phrase forty");
    site.OpenWindow(Access::Programming);
    const TControl voice = site.Open(ScreenKind::Voice);
    // The count that the unit has already: no question, and nothing that would erase its phrases.
    voice["rdo32"].Click();
    EXPECT_EQ(site.TakeWrites(), std::vector<int>());
    site.gui.Answer("Changing the number of phrases in the Telvo 7000 will erase all current custom voice messages. "
                    "Are you sure you want to do this?",
                    "Yes");
    voice["rdo64"].Click();
    EXPECT_EQ(site.Integer(reg::NumberOfPhrases), 64);
    voice["pgVoice"].Pick("Custom Voice");
    EXPECT_TRUE(voice["txtDescription63"].IsShown());
    voice["txtDescription40"].WaitForText("Phrase forty");
}

TEST(VoiceScreen, AnOperatorRecordsButChangesNothingInTheUnit)
{
    TScreenFixture site;
    site.Set(reg::NumberOfPhrases, 32);
    site.Set(reg::PcAlarmDialout, 1);
    site.SetText(reg::VoiceDescription(0), "Pump failed");
    Settings().options.useDialoutServer = true;
    site.OpenWindow(Access::Operator);
    const TControl voice = site.Open(ScreenKind::Voice);
    for (const char* disabled : {"rdo32", "rdo64", "cboAlarms", "chkC", "chkIncoming"})
        EXPECT_FALSE(voice[disabled].IsEnabled()) << disabled;
    EXPECT_FALSE(voice["btnIdMessage"].IsShown());
    voice["pgVoice"].Pick("Custom Voice");
    EXPECT_FALSE(voice["txtDescription0"].IsEnabled());
    EXPECT_TRUE(voice["Print"].IsEnabled());

    site.gui.When("frmCustomWave", [&](const TControl& wave) {
        EXPECT_EQ(wave["txtDescription"].Text(), "Pump failed");
        EXPECT_TRUE(wave["txtDescription"].Property("readOnly").toBool());
        wave["btnCancel"].Click();
    });
    voice["btnRecord0"].Click();

    // The identification message is named after the unit, and its name is not the recorder's to change.
    site.gui.When("frmCustomWave", [&](const TControl& wave) {
        EXPECT_EQ(wave["txtDescription"].Text(), site.unit->Name());
        EXPECT_TRUE(wave["txtDescription"].Property("readOnly").toBool());
        EXPECT_TRUE(wave["lblFileName"].Text().endsWith("voice/64.wav")) << wave["lblFileName"].Text().toStdString();
        EXPECT_EQ(wave["lblRecorded"].Text(), " - never -");
        wave.Screenshot("frmCustomWave-id");
        wave["btnCancel"].Click();
    });
    voice["btnIdMessage"].Click();
    EXPECT_EQ(site.TakeWrites(), std::vector<int>());
}

} // namespace
} // namespace telvo::test
