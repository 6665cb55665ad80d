#include "mimic/media/clip_decoder.h"

#include "platform/core/file_names.h"

#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace telvo::mimic {

using namespace std::chrono_literals;

struct TClipDecoder::Stream {
    ~Stream()
    {
        sws_freeContext(converter);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&file);
    }

    std::chrono::milliseconds TimeOf(std::int64_t ticks) const
    {
        return std::chrono::milliseconds(
            std::clamp<std::int64_t>(av_rescale_q(ticks, file->streams[index]->time_base, {1, 1000}), 0, INT32_MAX));
    }

    /// False at the end of the clip.
    bool DecodeFrame()
    {
        while (avcodec_receive_frame(codec, frame) < 0) {
            if (drained)
                return false;
            drained = av_read_frame(file, packet) < 0;
            // An empty packet only repeats the frame before it.
            if (drained || (packet->stream_index == index && packet->size > 0))
                avcodec_send_packet(codec, drained ? nullptr : packet);
            av_packet_unref(packet);
        }
        return true;
    }

    AVFormatContext* file = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* converter = nullptr;
    int index = -1;
    bool drained = false;
};

TClipDecoder::TClipDecoder() = default;
TClipDecoder::~TClipDecoder() = default;

Result<> TClipDecoder::Open(const QString& path)
{
    FStream.reset();
    const QFileInfo file(ResolvePath(path));
    if (!file.isFile())
        return Error{"Cannot open " + path};
    auto stream = std::make_unique<Stream>();
    if (avformat_open_input(&stream->file, QFile::encodeName(file.absoluteFilePath()), av_find_input_format("avi"),
                            nullptr) < 0)
        return Error{path + " is not an AVI clip"};
    const AVCodec* decoder = nullptr;
    stream->index = av_find_best_stream(stream->file, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream->index >= 0)
        stream->codec = avcodec_alloc_context3(decoder);
    if (!stream->codec ||
        avcodec_parameters_to_context(stream->codec, stream->file->streams[stream->index]->codecpar) < 0 ||
        avcodec_open2(stream->codec, decoder, nullptr) < 0)
        return Error{path + " has no pictures that can be shown"};
    FStream = std::move(stream);
    return {};
}

QSize TClipDecoder::Size() const
{
    return {FStream->codec->width, FStream->codec->height};
}

std::chrono::milliseconds TClipDecoder::FrameDuration() const
{
    return std::max(FStream->TimeOf(1), 10ms);
}

std::optional<ClipFrame> TClipDecoder::NextFrame()
{
    // The converter writes whole blocks of pixels, also at the end of a row.
    constexpr int RowSlack = 16;
    if (!FStream->DecodeFrame())
        return std::nullopt;
    const AVFrame& frame = *FStream->frame;
    FStream->converter =
        sws_getCachedContext(FStream->converter, frame.width, frame.height, AVPixelFormat(frame.format), frame.width,
                             frame.height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    QImage picture(frame.width + RowSlack, frame.height, QImage::Format_RGB32);
    if (!FStream->converter || picture.isNull())
        return std::nullopt;
    std::uint8_t* const planes[4] = {picture.bits()};
    const int strides[4] = {int(picture.bytesPerLine())};
    sws_scale(FStream->converter, frame.data, frame.linesize, 0, frame.height, planes, strides);
    return ClipFrame{picture.copy(0, 0, frame.width, frame.height),
                     FStream->TimeOf(std::max<std::int64_t>(frame.best_effort_timestamp, 0))};
}

} // namespace telvo::mimic
