#include "platform/audio/wave_player.h"

#include "platform/core/file_names.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QWaveDecoder>

namespace telvo {

namespace {

bool IsWaveFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QWaveDecoder decoder(&file);
    return decoder.open(QIODevice::ReadOnly) && decoder.audioFormat().isValid() && decoder.size() > 0;
}

class TDevicePlayer final : public TWavePlayer {
public:
    Result<> Open(const QString& path) override
    {
        const QString file = ResolvePath(path);
        const bool playable = IsWaveFile(file);
        FSound.setSource(playable ? QUrl::fromLocalFile(file) : QUrl());
        return playable ? Result<>() : Error{path + " is not a wave file."};
    }

    bool Play() override
    {
        if (FSound.source().isEmpty() || FSound.status() == QSoundEffect::Error)
            return false;
        FSound.play();
        return true;
    }

    void Stop() override { FSound.stop(); }

private:
    QSoundEffect FSound;
};

} // namespace

std::unique_ptr<TWavePlayer> CreateWavePlayer()
{
    return QMediaDevices::audioOutputs().isEmpty() ? nullptr : std::make_unique<TDevicePlayer>();
}

} // namespace telvo
