#include "mimic/media/clip_player.h"

#include "platform/core/file_names.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace telvo::mimic {

using namespace std::chrono_literals;

TClipPlayer::TClipPlayer(Request request) : FRequest(std::move(request)), FTimer(0ms, [this] { Step(); })
{
    FTimer.StartOnce(0ms);
}

TClipPlayer::~TClipPlayer() = default;

void TClipPlayer::Step()
{
    if (!FNextFrame) {
        const bool over = FRequest.repetitions > 0 && FPassesBegun == FRequest.repetitions;
        if (const Result<> outcome = over ? Result<>() : StartPass(); over || !outcome) {
            std::exchange(FRequest.onEnd, nullptr)(outcome);
            return;
        }
    }
    const ClipFrame shown = *std::exchange(FNextFrame, FDecoder.NextFrame());
    FRequest.onFrame(shown.picture);
    const std::chrono::milliseconds due = FNextFrame ? FNextFrame->time : shown.time + FDecoder.FrameDuration();
    FTimer.StartOnce(std::max(due - Clock::Since(FPassStart), 1ms));
}

Result<> TClipPlayer::StartPass()
{
    if (Result<> opened = FDecoder.Open(FRequest.path); !opened)
        return opened;
    FNextFrame = FDecoder.NextFrame();
    if (!FNextFrame)
        return Error{FRequest.path + " has no frames"};
    if (FRequest.audio)
        StartSound();
    ++FPassesBegun;
    FPassStart = Clock::Now();
    return {};
}

void TClipPlayer::StartSound()
{
    // The default back end reads AVI only with plug-ins that need not be installed.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    FSound = std::make_unique<QMediaPlayer>();
    FSound->setAudioOutput(new QAudioOutput(FSound.get()));
    FSound->setSource(QUrl::fromLocalFile(QFileInfo(ResolvePath(FRequest.path)).absoluteFilePath()));
    if (FSound->error() == QMediaPlayer::NoError)
        FSound->play();
}

} // namespace telvo::mimic
