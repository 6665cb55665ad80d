#include "platform/audio/sound_device.h"

#include "platform/core/file_names.h"
#include "platform/core/folders.h"
#include "platform/core/ini_file.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QAudioSource>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMediaDevices>
#include <QtEndian>

#include <algorithm>
#include <chrono>
#include <tuple>

namespace telvo {
namespace {

using namespace std::chrono_literals;

constexpr auto PollPeriod = 20ms;
constexpr int HeaderSize = 44;
constexpr int HighestDeviceId = 9;
constexpr int InterleaveBlock = 1000;
constexpr std::uint16_t LineFlag = 128;
// What the component says of a buffer that could not be had, too large for its 16-bit byte count as well.
constexpr char BufferTooLarge[] = "Not enough memory to allocate Wave Buffer";

void PutLittle32(QByteArray& bytes, int offset, std::uint32_t value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

void PutLittle16(QByteArray& bytes, int offset, std::uint16_t value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

/// `left` alone, or one sample of each in turn when `right` is as long.
QByteArray Interleaved(const QByteArray& left, const QByteArray& right, int sampleBytes)
{
    if (right.size() != left.size() || right.isEmpty())
        return left;
    QByteArray joined;
    joined.reserve(left.size() * 2);
    QByteArray block;
    block.reserve(InterleaveBlock);
    const int pairs = static_cast<int>(left.size()) / sampleBytes;
    for (int pair = 0; pair < pairs; ++pair) {
        block.append(left.constData() + pair * sampleBytes, sampleBytes);
        block.append(right.constData() + pair * sampleBytes, sampleBytes);
        if (block.size() >= InterleaveBlock) {
            joined.append(block);
            block.clear();
        }
    }
    joined.append(block);
    return joined;
}

QByteArray ReadAllFromStart(QIODevice* device)
{
    if (!device || !device->isReadable())
        return {};
    if (!device->isSequential())
        device->seek(0);
    return device->readAll();
}

std::optional<QAudioDevice> ChooseDevice(const QList<QAudioDevice>& devices, const QAudioDevice& preferred, int id)
{
    if (id < 0)
        return preferred.isNull() ? std::nullopt : std::optional(preferred);
    if (id >= devices.size())
        return std::nullopt;
    return devices[id];
}

} // namespace

/// Where recorded samples come from.
class TSoundCapture {
public:
    virtual ~TSoundCapture() = default;
    /// What has arrived since the last call.
    virtual QByteArray Take() = 0;
};

namespace {

class TSystemCapture final : public TSoundCapture {
public:
    TSystemCapture(const QAudioDevice& device, const QAudioFormat& format) : FSource(device, format)
    {
        FInput = FSource.start();
    }

    bool IsRunning() const { return FInput && FSource.error() == QAudio::NoError; }
    QByteArray Take() override { return FInput ? FInput->readAll() : QByteArray(); }

private:
    QAudioSource FSource;
    QIODevice* FInput = nullptr;
};

/// Raw samples from a file, handed out as fast as a device would record them.
class TFileCapture final : public TSoundCapture {
public:
    TFileCapture(const QString& path, int bytesPerSecond) : FFile(ResolvePath(path)), FBytesPerSecond(bytesPerSecond)
    {
        FFile.open(QIODevice::ReadOnly);
        FClock.start();
    }

    bool IsRunning() const { return FFile.isOpen(); }

    QByteArray Take() override
    {
        const qint64 due = FClock.elapsed() * FBytesPerSecond / 1000;
        const QByteArray bytes = FFile.read(std::max<qint64>(0, due - FTaken));
        FTaken += bytes.size();
        return bytes;
    }

private:
    QFile FFile;
    const int FBytesPerSecond;
    QElapsedTimer FClock;
    qint64 FTaken = 0;
};

} // namespace

/// Plays a spool of samples that may grow while it plays.
class TSoundOutput {
public:
    TSoundOutput(const QAudioDevice& device, const QAudioFormat& format, QByteArray& spool) : FSink(device, format)
    {
        FSpool.setBuffer(&spool);
        FSpool.open(QIODevice::ReadOnly);
        FSink.start(&FSpool);
    }

    bool IsRunning() const { return FSink.error() == QAudio::NoError || FSink.error() == QAudio::UnderrunError; }
    bool HasPlayedOut() const { return FSpool.atEnd() && FSink.state() != QAudio::ActiveState; }
    qint64 PlayedBytes() const { return FSink.format().bytesForDuration(FSink.processedUSecs()); }
    void Stop() { FSink.stop(); }

private:
    QBuffer FSpool;
    QAudioSink FSink;
};

TSoundSettings::TSoundSettings(TSoundDevice& owner) : FOwner(owner) {}

void TSoundSettings::Store(TChannels channels, TBPS bits, std::uint16_t rate)
{
    if (channels == FChannels && bits == FBits && rate == FSampleRate)
        return;
    FChannels = channels;
    FBits = bits;
    FSampleRate = rate;
    FormatChanged();
}

bool TSoundSettings::SetChannels(TChannels channels)
{
    return FOwner.Propagate(*this, channels, FBits, FSampleRate);
}

bool TSoundSettings::SetBitsPerSample(TBPS bits)
{
    return FOwner.Propagate(*this, FChannels, bits, FSampleRate);
}

void TSoundSettings::SetSampleRate(std::uint16_t rate)
{
    // The rate does not change a buffer's size.
    std::ignore = FOwner.Propagate(*this, FChannels, FBits, rate);
}

bool TSoundSettings::SetNoSamples(std::uint16_t samples)
{
    const int align = std::max(FOwner.Recorder().BlockAlign(), FOwner.Player().BlockAlign());
    if (samples == 0 || samples * align > LargestBuffer) {
        FOwner.Fail(BufferTooLarge);
        return false;
    }
    FOwner.Recorder().FNoSamples = samples;
    FOwner.Player().FNoSamples = samples;
    return true;
}

QAudioFormat TSoundSettings::Format() const
{
    QAudioFormat format;
    format.setSampleRate(FSampleRate);
    format.setChannelCount(FChannels == TChannels::Stereo ? 2 : 1);
    format.setSampleFormat(FBits == TBPS::_16 ? QAudioFormat::Int16 : QAudioFormat::UInt8);
    return format;
}

QByteArray TSoundSettings::WaveHeader() const
{
    QByteArray header(HeaderSize, '\0');
    header.replace(0, 4, "RIFF");
    header.replace(8, 8, "WAVEfmt ");
    PutLittle32(header, 16, 16);
    PutLittle16(header, 20, 1);
    PutLittle16(header, 22, FChannels == TChannels::Stereo ? 2 : 1);
    PutLittle32(header, 24, FSampleRate);
    PutLittle32(header, 28, static_cast<std::uint32_t>(FSampleRate * BlockAlign()));
    PutLittle16(header, 32, static_cast<std::uint16_t>(BlockAlign()));
    PutLittle16(header, 34, FBits == TBPS::_16 ? 16 : 8);
    header.replace(36, 4, "data");
    return header;
}

TRecorder::TRecorder(TSoundDevice& owner) : TSoundSettings(owner)
{
    FPoll.setInterval(PollPeriod);
    connect(&FPoll, &QTimer::timeout, this, &TRecorder::TakeSound);
}

TRecorder::~TRecorder()
{
    if (IsOpen())
        Stop();
    FinishFile();
}

void TRecorder::SetSplitChannels(bool split)
{
    FSplitChannels = split && FChannels == TChannels::Stereo;
}

void TRecorder::SetChannelsForced(TChannels channels)
{
    if (channels == TChannels::Mono)
        FSplitChannels = false;
}

bool TRecorder::RecordToFile(const QString& fileName, QIODevice* left, QIODevice* right)
{
    if (fileName.isEmpty()) {
        FinishFile();
        return true;
    }
    FinishFile();
    FFile.setFileName(ResolvePath(fileName));
    if (!FFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        FOwner.Fail("Could not create the wave file " + fileName + ": " + FFile.errorString());
        return false;
    }
    FFile.write(WaveHeader());
    FRecordingToFile = true;
    if (left) {
        FFile.write(Interleaved(ReadAllFromStart(left), ReadAllFromStart(right), FBits == TBPS::_16 ? 2 : 1));
        FinishFile();
    }
    return true;
}

void TRecorder::FinishFile()
{
    if (!FRecordingToFile)
        return;
    FRecordingToFile = false;
    const qint64 length = FFile.size();
    QByteArray size(4, '\0');
    PutLittle32(size, 0, static_cast<std::uint32_t>(length - 8));
    FFile.seek(4);
    FFile.write(size);
    PutLittle32(size, 0, static_cast<std::uint32_t>(length - HeaderSize));
    FFile.seek(40);
    FFile.write(size);
    FFile.close();
}

bool TRecorder::Start()
{
    if (IsOpen())
        return true;
    FPartial.clear();
    const QString prefix = "Could not open the input device for recording: ";
    QString file = ReadIni(SettingsPath()).ReadString("Devices", "SoundInput", "");
    if (!file.isEmpty() && QFileInfo(file).isRelative())
        file = JoinPath(ProgramFolder(), file);
    if (!file.isEmpty()) {
        auto capture = std::make_unique<TFileCapture>(file, FSampleRate * BlockAlign());
        if (!capture->IsRunning()) {
            FOwner.Fail(prefix + "there is no file " + file + '.');
            return false;
        }
        FCapture = std::move(capture);
    } else {
        const std::optional<QAudioDevice> device =
            ChooseDevice(QMediaDevices::audioInputs(), QMediaDevices::defaultAudioInput(), FOwner.AudioDeviceID());
        if (!device) {
            FOwner.Fail(prefix + "there is no sound input device.");
            return false;
        }
        if (!device->isFormatSupported(Format())) {
            FOwner.Fail(prefix + "the device cannot record this format.");
            return false;
        }
        auto capture = std::make_unique<TSystemCapture>(*device, Format());
        if (!capture->IsRunning()) {
            FOwner.Fail("Error starting wave record: the device refused to start.");
            return false;
        }
        FCapture = std::move(capture);
    }
    FPoll.start();
    return true;
}

bool TRecorder::Stop()
{
    if (!IsOpen()) {
        FOwner.Fail("Recorder already closed");
        return true;
    }
    TakeSound();
    FPoll.stop();
    FCapture.reset();
    // What the last buffer caught is as much the operator's as the rest.
    if (!FPartial.isEmpty())
        Deliver(std::exchange(FPartial, {}));
    FinishFile();
    return true;
}

void TRecorder::TakeSound()
{
    if (!FCapture)
        return;
    FPartial.append(FCapture->Take());
    const int size = BufferSize();
    while (FPartial.size() >= size) {
        Deliver(FPartial.first(size));
        FPartial.remove(0, size);
    }
}

bool TRecorder::RunTrigger(const QByteArray& buffer)
{
    const int level = static_cast<std::int16_t>(FTrigLevel);
    if (FBits == TBPS::_8) {
        return std::ranges::any_of(buffer, [level](char sample) { return static_cast<std::uint8_t>(sample) >= level; });
    }
    for (qsizetype at = 0; at + 1 < buffer.size(); at += 2) {
        if (qFromLittleEndian<std::int16_t>(buffer.constData() + at) >= level)
            return true;
    }
    return false;
}

void TRecorder::Deliver(QByteArray buffer)
{
    if (buffer.isEmpty())
        return;
    if (!FTriggered && RunTrigger(buffer))
        FTriggered = true;
    if (!FTriggered)
        return;
    if (FRecordingToFile)
        FFile.write(buffer);
    if (!FSplitChannels) {
        emit FOwner.OnRecord(this, buffer, {}, static_cast<std::uint16_t>(buffer.size()));
        return;
    }
    const int sample = FBits == TBPS::_16 ? 2 : 1;
    QByteArray left;
    QByteArray right;
    for (qsizetype at = 0; at + 2 * sample <= buffer.size(); at += 2 * sample) {
        left.append(buffer.constData() + at, sample);
        right.append(buffer.constData() + at + sample, sample);
    }
    emit FOwner.OnRecord(this, left, right, static_cast<std::uint16_t>(left.size()));
}

TPlayer::TPlayer(TSoundDevice& owner) : TSoundSettings(owner)
{
    FPoll.setInterval(PollPeriod);
    connect(&FPoll, &QTimer::timeout, this, &TPlayer::Watch);
}

TPlayer::~TPlayer()
{
    FPoll.stop();
    FOutput.reset();
}

void TPlayer::Play(QIODevice* data, QIODevice* right, int repeats)
{
    const QByteArray left = ReadAllFromStart(data);
    if (left.isEmpty())
        return;
    const QByteArray samples =
        FChannels == TChannels::Stereo ? Interleaved(left, ReadAllFromStart(right), FBits == TBPS::_16 ? 2 : 1) : left;
    if (IsOpen()) {
        FSpool.append(samples);
        return;
    }
    const std::optional<QAudioDevice> device =
        ChooseDevice(QMediaDevices::audioOutputs(), QMediaDevices::defaultAudioOutput(), FOwner.AudioDeviceID());
    if (!device) {
        FOwner.Fail("Could not open the output device for playing: there is no sound output device.");
        return;
    }
    FSpool = samples.repeated(1 + std::max(0, repeats));
    FPlayedBuffers = 0;
    FOutput = std::make_unique<TSoundOutput>(*device, Format(), FSpool);
    if (!FOutput->IsRunning()) {
        FOutput.reset();
        FOwner.Fail("Could not open the output device for playing: the device refused to start.");
        return;
    }
    FPoll.start();
}

void TPlayer::Watch()
{
    if (!FOutput)
        return;
    const qint64 buffers = FOutput->PlayedBytes() / std::max(1, BufferSize());
    for (; FPlayedBuffers < buffers; ++FPlayedBuffers)
        emit FOwner.OnBufferPlayed(this);
    if (FOutput->HasPlayedOut() || !FOutput->IsRunning())
        Close();
}

void TPlayer::Stop()
{
    if (!IsOpen()) {
        FOwner.Fail("Player already closed");
        return;
    }
    FOwner.ClearError();
    FOutput->Stop();
    Close();
}

void TPlayer::Close()
{
    FPoll.stop();
    FOutput.reset();
    FSpool.clear();
    emit FOwner.OnPlayed(this);
}

TSoundDevice::TSoundDevice(QObject* parent)
    : QObject(parent), FRecorder(std::make_unique<TRecorder>(*this)), FPlayer(std::make_unique<TPlayer>(*this))
{
    ListMixer();
    auto* devices = new QMediaDevices(this);
    const auto changed = [this] {
        ListMixer();
        emit OnMixerChange(this, TMixDetails::NoControl, TMixDetails::NoControl);
    };
    connect(devices, &QMediaDevices::audioInputsChanged, this, changed);
    connect(devices, &QMediaDevices::audioOutputsChanged, this, changed);
    FLastError.clear();
}

TSoundDevice::~TSoundDevice()
{
    if (FPlayer->IsOpen())
        FPlayer->Stop();
    if (FRecorder->IsOpen())
        FRecorder->Stop();
}

void TSoundDevice::SetAudioDeviceID(int id)
{
    FAudioDeviceID = id > HighestDeviceId ? -1 : id;
}

void TSoundDevice::SetMixerDeviceID(int id)
{
    if (id == FMixerDeviceID)
        return;
    FMixerDeviceID = id;
    ListMixer();
}

bool TSoundDevice::Propagate(TSoundSettings& from, TChannels channels, TBPS bits, std::uint16_t rate)
{
    // Both sides always have as many samples a buffer.
    if (from.NoSamples() * TSoundSettings::BlockAlignOf(channels, bits) > TSoundSettings::LargestBuffer) {
        Fail(BufferTooLarge);
        return false;
    }
    from.Store(channels, bits, rate);
    if (!FSeparateCtrls) {
        TSoundSettings& other = &from == FRecorder.get() ? static_cast<TSoundSettings&>(*FPlayer) : *FRecorder;
        other.Store(channels, bits, rate);
    }
    FRecorder->SetChannelsForced(FRecorder->Channels());
    FRecorder->SetSplitChannels(FRecorder->SplitChannels());
    return true;
}

void TSoundDevice::ListMixer()
{
    // The sound system has one mixer, which is device 0; its lines are the outputs, and the inputs as the sources of
    // the recording destination. It offers no controls.
    FMixerLines.clear();
    FMixerListed = false;
    const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    if (FMixerDeviceID != 0 || (outputs.isEmpty() && inputs.isEmpty()))
        return;
    FMixerLines.push_back({.name = "Sound System"});
    std::uint16_t destination = 0;
    for (const QAudioDevice& output : outputs) {
        FMixerLines.push_back({.destination = destination++,
                               .source = 0,
                               .name = output.description(),
                               .flags = LineFlag,
                               .speakerLine = true});
    }
    if (!inputs.isEmpty()) {
        FMixerLines.push_back({.destination = destination, .source = 0, .name = "Recording", .flags = LineFlag});
        std::uint16_t source = 1;
        for (const QAudioDevice& input : inputs) {
            FMixerLines.push_back(
                {.destination = destination, .source = source++, .name = input.description(), .flags = LineFlag});
        }
    }
    FMixerListed = true;
}

} // namespace telvo
