#pragma once

#include "platform/core/result.h"

#include <QAudioSink>
#include <QBuffer>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace telvo {

/// One channel of sound in memory.
struct Sound {
    int sampleRate = 8000;
    std::vector<std::int16_t> samples;

    std::chrono::milliseconds Length() const
    {
        return std::chrono::milliseconds(std::ssize(samples) * 1000 / sampleRate);
    }
};

/// An uncompressed wave file, with its channels mixed.
Result<Sound> ReadWaveFile(const QString& path);
Sound Resampled(const Sound& sound, int sampleRate);
/// What grows too loud is clipped.
Sound Amplified(Sound sound, double gain);

/// Plays a sound on the default device, for at most as long as it lives. Events must be served meanwhile.
class TSoundPlayback {
public:
    explicit TSoundPlayback(const Sound& sound);

    /// Never true on a machine without a sound device.
    bool IsPlaying() const { return FSink && FSink->state() != QAudio::StoppedState && !HasPlayedOut(); }

private:
    bool HasPlayedOut() const { return FSink->state() == QAudio::IdleState && FSamples.atEnd(); }

    QBuffer FSamples;
    std::unique_ptr<QAudioSink> FSink;
};

} // namespace telvo
