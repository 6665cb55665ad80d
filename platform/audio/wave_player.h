#pragma once

#include "platform/core/result.h"

#include <QString>

#include <memory>

namespace telvo {

/// Plays one wave file on the default sound device, without waiting.
class TWavePlayer {
public:
    virtual ~TWavePlayer() = default;

    /// Fails for a file that is missing or holds no uncompressed sound, and leaves none open.
    virtual Result<> Open(const QString& path) = 0;
    /// From the start. False when nothing will be heard.
    virtual bool Play() = 0;
    virtual void Stop() = 0;
};

/// Null on a machine without a sound device.
std::unique_ptr<TWavePlayer> CreateWavePlayer();

} // namespace telvo
