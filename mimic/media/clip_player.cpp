#include "mimic/media/clip_player.h"

#include "platform/core/file_names.h"

#include <QAudioOutput>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QAudioDevice>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtEndian>

namespace telvo::mimic {

Result<QSize> ReadClipSize(const QString& path)
{
    constexpr int WidthOffset = 64;
    constexpr int HeightOffset = 68;
    constexpr int HeaderSize = 72;
    constexpr int LargestSide = 16000;
    QFile file(ResolvePath(path));
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return Error{"Cannot open " + path};
    const QByteArray header = file.read(HeaderSize).leftJustified(HeaderSize, 0);
    const QSize size(qFromLittleEndian<qint32>(header.data() + WidthOffset), qFromLittleEndian<qint32>(header.data() + HeightOffset));
    if (!header.startsWith("RIFF") || header.mid(8, 4) != "AVI " || size.isEmpty() || std::max(size.width(), size.height()) > LargestSide)
        return Error{path + " is not an AVI clip"};
    return size;
}

/// One showing of the clip. What it still has queued goes with it.
struct TClipPlayer::Pass : QObject {
    QVideoSink sink;
    std::optional<QAudioOutput> sound;
    QMediaPlayer player;
    bool shown = false;
    bool ended = false;
};

TClipPlayer::TClipPlayer(Request request) : FRequest(std::move(request))
{
    // The default back end reads AVI only with plug-ins that need not be installed.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    StartPass();
}

TClipPlayer::~TClipPlayer() = default;

void TClipPlayer::StartPass()
{
    FPass = std::make_unique<Pass>();
    Pass* const pass = FPass.get();
    const auto end = [this, pass](const Result<>& outcome) {
        if (!std::exchange(pass->ended, true))
            QMetaObject::invokeMethod(this, [this, outcome] { EndPass(outcome); }, Qt::QueuedConnection);
    };
    connect(&pass->sink, &QVideoSink::videoFrameChanged, pass, [this, pass](const QVideoFrame& frame) {
        if (!frame.isValid())
            return;
        pass->shown = true;
        FRequest.onFrame(frame.toImage());
    }, Qt::QueuedConnection);
    connect(&pass->player, &QMediaPlayer::mediaStatusChanged, pass, [end](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            end({});
    }, Qt::QueuedConnection);
    connect(&pass->player, &QMediaPlayer::errorOccurred, pass, [this, end](QMediaPlayer::Error, const QString& text) {
        end(Error{"Cannot play " + FRequest.path + ": " + text});
    }, Qt::QueuedConnection);

    pass->player.setVideoSink(&pass->sink);
    if (FRequest.audio && !QMediaDevices::audioOutputs().isEmpty())
        pass->player.setAudioOutput(&pass->sound.emplace());
    pass->player.setSource(QUrl::fromLocalFile(QFileInfo(ResolvePath(FRequest.path)).absoluteFilePath()));
    if (pass->player.error() == QMediaPlayer::NoError)
        pass->player.play();
}

void TClipPlayer::EndPass(const Result<>& outcome)
{
    // A clip without a frame would be repeated as fast as it can be opened.
    const bool again = outcome && FPass->shown && (FRequest.repetitions == 0 || --FRequest.repetitions > 0);
    FPass.reset();
    if (again)
        StartPass();
    else
        std::exchange(FRequest.onEnd, nullptr)(outcome);
}

} // namespace telvo::mimic
