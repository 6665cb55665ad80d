#include "platform/audio/sound.h"

#include "platform/core/files.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QWaveDecoder>

#include <algorithm>
#include <cmath>

namespace telvo {
namespace {

constexpr int LowestSampleRate = 1000;

std::int16_t Clipped(double sample)
{
    return static_cast<std::int16_t>(std::clamp<double>(std::round(sample), INT16_MIN, INT16_MAX));
}

double SampleAt(const char* bytes, const QAudioFormat& format)
{
    if (format.sampleFormat() == QAudioFormat::UInt8)
        return (static_cast<unsigned char>(*bytes) - 128) * 256;
    return format.normalizedSampleValue(bytes) * INT16_MAX;
}

} // namespace

Result<Sound> ReadWaveFile(const QString& path)
{
    Result<QByteArray> file = ReadFile(path);
    if (!file)
        return file.Failure();
    QBuffer buffer(&*file);
    buffer.open(QIODevice::ReadOnly);
    QWaveDecoder decoder(&buffer);
    if (!decoder.open(QIODevice::ReadOnly) || !decoder.audioFormat().isValid() || decoder.size() <= 0 ||
        decoder.audioFormat().sampleRate() < LowestSampleRate)
        return Error{path + " is not a wave file."};

    const QAudioFormat format = decoder.audioFormat();
    const QByteArray frames = decoder.read(std::min<qint64>(decoder.size(), file->size()));
    Sound sound{.sampleRate = format.sampleRate()};
    for (qsizetype at = 0; at + format.bytesPerFrame() <= frames.size(); at += format.bytesPerFrame()) {
        double sum = 0;
        for (int channel = 0; channel < format.channelCount(); ++channel)
            sum += SampleAt(frames.data() + at + channel * format.bytesPerSample(), format);
        sound.samples.push_back(Clipped(sum / format.channelCount()));
    }
    return sound;
}

Sound Resampled(const Sound& sound, int sampleRate)
{
    if (sound.sampleRate == sampleRate)
        return sound;
    const std::int64_t count = std::ssize(sound.samples);
    const double step = static_cast<double>(sound.sampleRate) / sampleRate;
    // A triangle as wide as the longer of the two periods interpolates, and damps what the new rate cannot carry.
    const double reach = std::max(step, 1.0);
    Sound result{.sampleRate = sampleRate};
    for (std::int64_t index = 0; index < count * sampleRate / sound.sampleRate; ++index) {
        const double centre = static_cast<double>(index) * step;
        double sum = 0;
        double weights = 0;
        for (auto at = std::max<std::int64_t>(std::llround(std::ceil(centre - reach)), 0);
             at < count && at < centre + reach; ++at) {
            const double weight = reach - std::abs(at - centre);
            sum += weight * sound.samples[at];
            weights += weight;
        }
        result.samples.push_back(Clipped(sum / weights));
    }
    return result;
}

Sound Amplified(Sound sound, double gain)
{
    for (std::int16_t& sample : sound.samples)
        sample = Clipped(sample * gain);
    return sound;
}

TSoundPlayback::TSoundPlayback(const Sound& sound)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(sound.sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    FSamples.setData(reinterpret_cast<const char*>(sound.samples.data()),
                     static_cast<int>(sound.samples.size() * sizeof(std::int16_t)));
    FSamples.open(QIODevice::ReadOnly);
    FSink = std::make_unique<QAudioSink>(device, format);
    FSink->start(&FSamples);
}

} // namespace telvo
