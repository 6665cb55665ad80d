#pragma once

#include "mimic/media/clip_decoder.h"
#include "platform/core/timer.h"

#include <functional>

class QMediaPlayer;

namespace telvo::mimic {

/// Plays an AVI clip at its own pace, from its creation until its end or its destruction. No frame is left out.
class TClipPlayer {
public:
    struct Request {
        QString path;
        /// 0 repeats for ever.
        int repetitions = 1;
        bool audio = false;
        std::function<void(const QImage&)> onFrame;
        /// Called once, from the event loop; it may destroy the player.
        std::function<void(const Result<>&)> onEnd;
    };

    explicit TClipPlayer(Request request);
    ~TClipPlayer();

private:
    void Step();
    Result<> StartPass();
    void StartSound();

    Request FRequest;
    TClipDecoder FDecoder;
    std::optional<ClipFrame> FNextFrame;
    std::int64_t FPassesBegun = 0;
    Instant FPassStart;
    std::unique_ptr<QMediaPlayer> FSound;
    Timer FTimer;
};

} // namespace telvo::mimic
