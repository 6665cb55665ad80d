#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;

namespace telvo {

enum class TChannels { Mono, Stereo };
/// Bits per sample.
enum class TBPS { _8, _16 };

class TSoundDevice;
class TSoundCapture;
class TSoundOutput;

/// One line of the sound system's mixer, or the device itself (destination and source 0xFFFF).
struct TMixDetails {
    static constexpr std::uint32_t NoControl = 0xFFFF;

    std::uint16_t destination = 0xFFFF;
    /// 0 for a destination line, 1, 2, ... for its sources.
    std::uint16_t source = 0xFFFF;
    QString name;
    std::uint32_t volumeControl = NoControl;
    std::uint32_t muteControl = NoControl;
    std::uint32_t peakMeterControl = NoControl;
    std::uint16_t leftVolume = 0;
    std::uint16_t rightVolume = 0;
    std::uint16_t meterChannels = 0;
    std::uint16_t flags = 0;
    bool muted = false;
    bool monoVolume = false;
    bool speakerLine = false;
    bool hasControls = false;
};

/// The format and buffers that the recorder and the player have in common.
class TSoundSettings : public QObject {
    Q_OBJECT

public:
    static constexpr int Slots = 4;

    explicit TSoundSettings(TSoundDevice& owner);

    TChannels Channels() const { return FChannels; }
    TBPS BitsPerSample() const { return FBits; }
    std::uint16_t SampleRate() const { return FSampleRate; }
    std::uint16_t NoSamples() const { return FNoSamples; }
    /// A buffer's byte count travels in 16 bits.
    static constexpr int LargestBuffer = 0xFFFF;

    // These write the other side as well, unless the owner keeps them apart. A format whose buffer would be larger
    // than `LargestBuffer` on either side that it reaches is refused: nothing changes, and `LastError` says why.
    bool SetChannels(TChannels channels);
    bool SetBitsPerSample(TBPS bits);
    void SetSampleRate(std::uint16_t rate);
    /// Always both sides, and refused in the same way.
    bool SetNoSamples(std::uint16_t samples);

    static int BlockAlignOf(TChannels channels, TBPS bits)
    {
        return (channels == TChannels::Stereo ? 2 : 1) * (bits == TBPS::_16 ? 2 : 1);
    }
    int BlockAlign() const { return BlockAlignOf(FChannels, FBits); }
    int BufferSize() const { return FNoSamples * BlockAlign(); }
    QAudioFormat Format() const;
    /// The 44 bytes that begin a wave file of this format, with both sizes 0.
    QByteArray WaveHeader() const;

protected:
    friend class TSoundDevice;
    virtual void FormatChanged() {}
    void Store(TChannels channels, TBPS bits, std::uint16_t rate);

    TSoundDevice& FOwner;
    TChannels FChannels = TChannels::Mono;
    TBPS FBits = TBPS::_8;
    std::uint16_t FSampleRate = 11025;
    std::uint16_t FNoSamples = 8192;
};

/// The input side: records into a wave file, buffer by buffer, once the sound has reached the trigger level.
class TRecorder : public TSoundSettings {
    Q_OBJECT

public:
    explicit TRecorder(TSoundDevice& owner);
    ~TRecorder() override;

    bool SplitChannels() const { return FSplitChannels; }
    /// True only while the channels are stereo.
    void SetSplitChannels(bool split);
    std::uint16_t TrigLevel() const { return FTrigLevel; }
    void SetTrigLevel(std::uint16_t level) { FTrigLevel = level; }
    bool Triggered() const { return FTriggered; }
    void SetTriggered(bool triggered) { FTriggered = triggered; }

    /// An empty name stops recording to a file. Without `left` the file takes every triggered buffer until `Stop`;
    /// with it, the file gets its samples (interleaved with `right`'s when that is as long) and is finished at once.
    bool RecordToFile(const QString& fileName, QIODevice* left = nullptr, QIODevice* right = nullptr);
    bool Start();
    /// Keeps what was recorded of the last buffer, and finishes the file.
    bool Stop();
    bool IsOpen() const { return FCapture != nullptr; }

private:
    friend class TSoundDevice;
    void SetChannelsForced(TChannels channels);
    void TakeSound();
    void Deliver(QByteArray buffer);
    bool RunTrigger(const QByteArray& buffer);
    void FinishFile();

    bool FSplitChannels = false;
    std::uint16_t FTrigLevel = 128;
    bool FTriggered = true;
    QFile FFile;
    bool FRecordingToFile = false;
    std::unique_ptr<TSoundCapture> FCapture;
    QByteArray FPartial;
    QTimer FPoll;
};

/// The output side: plays raw samples, and tells when it has finished.
class TPlayer : public TSoundSettings {
    Q_OBJECT

public:
    explicit TPlayer(TSoundDevice& owner);
    ~TPlayer() override;

    /// Plays the samples of `data` from its start (interleaved with `right`'s for stereo), `repeats` more times.
    /// While it plays, the samples are added to what is still to come. An empty stream does nothing.
    void Play(QIODevice* data, QIODevice* right = nullptr, int repeats = 0);
    /// Returns once the device has closed.
    void Stop();
    bool IsOpen() const { return FOutput != nullptr; }

private:
    void Watch();
    void Close();

    QByteArray FSpool;
    qint64 FPlayedBuffers = 0;
    std::unique_ptr<TSoundOutput> FOutput;
    QTimer FPoll;
};

/// Records PCM sound from the sound system's input, plays it on its output, and lists the mixer's lines. It raises
/// nothing: what fails returns false or returns early, and leaves its reason in `LastError`.
///
/// `[Devices] SoundInput` of telvo.ini may name a file of raw samples, which is then recorded at the pace of the format
/// in place of the sound system's input.
class TSoundDevice : public QObject {
    Q_OBJECT

public:
    explicit TSoundDevice(QObject* parent = nullptr);
    ~TSoundDevice() override;

    /// -1 is the system's default device; anything above 9 is stored as -1.
    int AudioDeviceID() const { return FAudioDeviceID; }
    void SetAudioDeviceID(int id);
    int MixerDeviceID() const { return FMixerDeviceID; }
    void SetMixerDeviceID(int id);
    bool SeparateCtrls() const { return FSeparateCtrls; }
    void SetSeparateCtrls(bool separate) { FSeparateCtrls = separate; }
    TPlayer& Player() { return *FPlayer; }
    TRecorder& Recorder() { return *FRecorder; }
    QString Version() const { return "1.0"; }
    /// Whatever is written, the version stays.
    void SetVersion(const QString&) {}
    QString LastError() const { return FLastError; }
    /// The device first, then each destination line followed by its sources.
    const std::vector<TMixDetails>& MixerLines() const { return FMixerLines; }
    bool MixerListed() const { return FMixerListed; }

signals:
    /// `left` holds `size` bytes; `right` is empty unless the recorder splits its channels.
    void OnRecord(telvo::TRecorder* sender, const QByteArray& left, const QByteArray& right, std::uint16_t size);
    void OnBufferPlayed(telvo::TPlayer* sender);
    void OnPlayed(telvo::TPlayer* sender);
    void OnMixerChange(QObject* sender, std::uint16_t destination, std::uint16_t source);

private:
    friend class TSoundSettings;
    friend class TRecorder;
    friend class TPlayer;
    void Fail(const QString& text) { FLastError = text; }
    void ClearError() { FLastError.clear(); }
    bool Propagate(TSoundSettings& from, TChannels channels, TBPS bits, std::uint16_t rate);
    void ListMixer();

    int FAudioDeviceID = -1;
    int FMixerDeviceID = 0;
    bool FSeparateCtrls = false;
    QString FLastError;
    std::vector<TMixDetails> FMixerLines;
    bool FMixerListed = false;
    std::unique_ptr<TRecorder> FRecorder;
    std::unique_ptr<TPlayer> FPlayer;
};

} // namespace telvo
