#pragma once

#include "platform/core/result.h"

#include <QImage>

#include <chrono>
#include <memory>
#include <optional>

namespace telvo::mimic {

struct ClipFrame {
    QImage picture;
    /// From the start of the clip.
    std::chrono::milliseconds time;
};

/// Reads the pictures of an AVI file, one after the other.
///
/// It uses FFmpeg directly, because Qt Multimedia 6.4 hands out 24-bit frames as if they had 32 bits.
class TClipDecoder {
public:
    TClipDecoder();
    ~TClipDecoder();

    /// Starts at the first frame. Fails for any other kind of file, whatever its name.
    Result<> Open(const QString& path);

    /// These three need an open clip.
    QSize Size() const;
    std::chrono::milliseconds FrameDuration() const;
    /// Nothing at the end. Damaged frames are left out.
    std::optional<ClipFrame> NextFrame();

private:
    struct Stream;
    std::unique_ptr<Stream> FStream;
};

} // namespace telvo::mimic
