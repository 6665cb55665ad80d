// The sound device: its wave files, its trigger, and what it says when the machine has no sound.

#include "platform/audio/sound_device.h"
#include "platform/core/file_names.h"
#include "platform/core/folders.h"
#include "platform/core/ini_file.h"
#include "tests/support/files.h"
#include "tests/support/wait.h"

#include <QAudioDevice>
#include <QBuffer>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QtEndian>

#include <gtest/gtest.h>

namespace telvo::test {
namespace {

QString InProgramFolder(const QString& name)
{
    return JoinPath(ProgramFolder(), name);
}

std::uint32_t Little32(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<std::uint32_t>(bytes.constData() + offset);
}

/// Makes the recorder take its sound from a file of raw samples.
void FeedRecorder(const QByteArray& samples)
{
    WriteFile("input.raw", samples);
    ASSERT_TRUE(
        UpdateIni(SettingsPath(), [](TIniDocument& ini) { ini.WriteString("Devices", "SoundInput", "input.raw"); }));
}

/// Records until the fed samples are through: the file is read at the pace of the format, as a device records.
QByteArray Record(TSoundDevice& sound, int samples)
{
    TRecorder& recorder = sound.Recorder();
    EXPECT_TRUE(recorder.RecordToFile(InProgramFolder("take.wav")));
    EXPECT_TRUE(recorder.Start()) << sound.LastError().toStdString();
    QElapsedTimer clock;
    clock.start();
    const qint64 lasts = samples * 1000LL / recorder.SampleRate() + 200;
    EXPECT_TRUE(WaitFor([&] { return clock.elapsed() > lasts; }));
    EXPECT_TRUE(recorder.Stop());
    return ReadFile("take.wav");
}

TEST(SoundDevice, StartsAsAnEightBitMonoRecorderAndKeepsItsVersion)
{
    TSoundDevice sound;
    EXPECT_EQ(sound.Version(), "1.0");
    sound.SetVersion("2.0");
    EXPECT_EQ(sound.Version(), "1.0");
    sound.SetAudioDeviceID(12);
    EXPECT_EQ(sound.AudioDeviceID(), -1);
    sound.SetAudioDeviceID(3);
    EXPECT_EQ(sound.AudioDeviceID(), 3);
    for (TSoundSettings* side :
         {static_cast<TSoundSettings*>(&sound.Recorder()), static_cast<TSoundSettings*>(&sound.Player())}) {
        EXPECT_EQ(side->SampleRate(), 11025);
        EXPECT_EQ(side->BitsPerSample(), TBPS::_8);
        EXPECT_EQ(side->Channels(), TChannels::Mono);
        EXPECT_EQ(side->BufferSize(), 8192);
    }
    // Written on one side, a format reaches the other unless they are kept apart.
    sound.Recorder().SetSampleRate(8000);
    EXPECT_EQ(sound.Player().SampleRate(), 8000);
    sound.SetSeparateCtrls(true);
    sound.Player().SetBitsPerSample(TBPS::_16);
    EXPECT_EQ(sound.Recorder().BitsPerSample(), TBPS::_8);
    EXPECT_FALSE(sound.Player().SetNoSamples(40000));
    sound.Recorder().SetSplitChannels(true);
    EXPECT_FALSE(sound.Recorder().SplitChannels());

    EXPECT_TRUE(sound.Recorder().Stop());
    EXPECT_EQ(sound.LastError(), "Recorder already closed");
    sound.Player().Stop();
    EXPECT_EQ(sound.LastError(), "Player already closed");
}

TEST(AcceptanceSoundDevice, NoSetterTakesABufferPastItsSixteenBitByteCount)
{
    TSoundDevice sound;
    TRecorder& recorder = sound.Recorder();
    TPlayer& player = sound.Player();
    const auto largest = [&] { return std::max(recorder.BufferSize(), player.BufferSize()); };
    ASSERT_TRUE(recorder.SetNoSamples(40000));

    // Each of these would make a buffer of 80,000 bytes or more, and leaves the format as it was.
    EXPECT_FALSE(recorder.SetBitsPerSample(TBPS::_16));
    EXPECT_FALSE(player.SetChannels(TChannels::Stereo));
    EXPECT_EQ(sound.LastError(), "Not enough memory to allocate Wave Buffer");
    EXPECT_EQ(recorder.BitsPerSample(), TBPS::_8);
    EXPECT_EQ(player.Channels(), TChannels::Mono);
    EXPECT_EQ(largest(), 40000);

    // Kept apart, the sides still share the count of samples, which must fit the wider one.
    ASSERT_TRUE(recorder.SetNoSamples(20000));
    sound.SetSeparateCtrls(true);
    EXPECT_TRUE(player.SetBitsPerSample(TBPS::_16));
    EXPECT_FALSE(recorder.SetNoSamples(40000));
    EXPECT_FALSE(player.SetChannels(TChannels::Stereo));
    EXPECT_EQ(largest(), 40000);
    EXPECT_TRUE(recorder.SetChannels(TChannels::Stereo));
    EXPECT_EQ(recorder.NoSamples(), 20000);
    EXPECT_LE(largest(), TSoundSettings::LargestBuffer);
}

TEST(SoundDevice, WritesStreamsAsAWaveFileInterleavedWhenTheyMatch)
{
    TSoundDevice sound;
    sound.Recorder().SetChannels(TChannels::Stereo);
    QByteArray left(1500, 'L');
    QByteArray right(1500, 'R');
    QBuffer leftStream(&left);
    QBuffer rightStream(&right);
    leftStream.open(QIODevice::ReadOnly);
    rightStream.open(QIODevice::ReadOnly);
    ASSERT_TRUE(sound.Recorder().RecordToFile(InProgramFolder("pair.wav"), &leftStream, &rightStream));
    const QByteArray file = ReadFile("pair.wav");
    ASSERT_EQ(file.size(), 44 + 3000);
    EXPECT_EQ(file.first(4), "RIFF");
    EXPECT_EQ(Little32(file, 4), 36U + 3000);
    EXPECT_EQ(file.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(file[22], 2);
    EXPECT_EQ(Little32(file, 24), 11025U);
    EXPECT_EQ(Little32(file, 28), 22050U);
    EXPECT_EQ(file[32], 2);
    EXPECT_EQ(file[34], 8);
    EXPECT_EQ(Little32(file, 40), 3000U);
    EXPECT_EQ(file.mid(44, 4), "LRLR");
    EXPECT_EQ(file.right(2), "LR");
}

TEST(SoundDevice, KeepsWhatTheLastBufferCaughtAndWaitsForTheTrigger)
{
    // Half a second of silence, then a sound: a tenth of a second, less than one buffer in all.
    QByteArray samples(5512, char(128));
    samples.append(QByteArray(1102, char(200)));
    FeedRecorder(samples);
    {
        TSoundDevice sound;
        const QByteArray file = Record(sound, samples.size());
        EXPECT_EQ(Little32(file, 40), static_cast<std::uint32_t>(samples.size()));
        EXPECT_EQ(file.mid(44), samples);
    }
    {
        // Silence is below 200, and the only buffer has the sound in it: all of it is kept.
        TSoundDevice sound;
        sound.Recorder().SetTriggered(false);
        sound.Recorder().SetTrigLevel(200);
        EXPECT_EQ(Record(sound, samples.size()).size(), 44 + samples.size());
        EXPECT_TRUE(sound.Recorder().Triggered());
    }
    {
        TSoundDevice sound;
        sound.Recorder().SetTriggered(false);
        sound.Recorder().SetTrigLevel(201);
        const QByteArray file = Record(sound, samples.size());
        EXPECT_EQ(file.size(), 44);
        EXPECT_EQ(Little32(file, 4), 36U);
        EXPECT_EQ(Little32(file, 40), 0U);
        EXPECT_FALSE(sound.Recorder().Triggered());
    }
}

TEST(SoundDevice, SaysClearlyThatThereIsNoSound)
{
    TSoundDevice sound;
    if (!QMediaDevices::audioInputs().isEmpty() || !QMediaDevices::audioOutputs().isEmpty()) {
        // Where there is sound after all, its lines are what the mixer offers.
        EXPECT_TRUE(sound.MixerListed());
        EXPECT_FALSE(sound.MixerLines().empty());
        return;
    }
    EXPECT_FALSE(sound.Recorder().Start());
    EXPECT_EQ(sound.LastError(), "Could not open the input device for recording: there is no sound input device.");
    EXPECT_FALSE(sound.Recorder().IsOpen());

    bool played = false;
    QObject::connect(&sound, &TSoundDevice::OnPlayed, [&] { played = true; });
    QByteArray empty;
    QBuffer nothing(&empty);
    nothing.open(QIODevice::ReadOnly);
    sound.Player().Play(&nothing);
    EXPECT_EQ(sound.LastError(), "Could not open the input device for recording: there is no sound input device.");
    QByteArray tone(100, char(200));
    QBuffer some(&tone);
    some.open(QIODevice::ReadOnly);
    sound.Player().Play(&some);
    EXPECT_EQ(sound.LastError(), "Could not open the output device for playing: there is no sound output device.");
    EXPECT_FALSE(sound.Player().IsOpen());
    EXPECT_FALSE(played);
    EXPECT_TRUE(sound.MixerLines().empty());
    EXPECT_FALSE(sound.MixerListed());
}

} // namespace
} // namespace telvo::test
