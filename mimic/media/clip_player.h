#pragma once

#include "platform/core/result.h"

#include <QImage>
#include <QObject>

#include <functional>
#include <memory>

namespace telvo::mimic {

/// The picture size in the header of an AVI file. Fails for any other file.
Result<QSize> ReadClipSize(const QString& path);

/// Decodes an AVI clip at its own pace, from its creation until its end or its destruction.
class TClipPlayer : public QObject {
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
    ~TClipPlayer() override;

private:
    struct Pass;

    void StartPass();
    void EndPass(const Result<>& outcome);

    Request FRequest;
    std::unique_ptr<Pass> FPass;
};

} // namespace telvo::mimic
