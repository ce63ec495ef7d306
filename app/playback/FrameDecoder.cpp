#include "playback/FrameDecoder.h"

#include "playback/LibavHandles.h"

extern "C" {
#include <libavutil/imgutils.h>
}

using namespace libav;

struct FrameDecoder::Handles {
    Format format;
    std::unique_ptr<AVCodecContext, CodecFree> codec;
    std::unique_ptr<AVFrame, FrameFree> frame{av_frame_alloc()};
    Packet packet{av_packet_alloc()};
    std::unique_ptr<SwsContext, ScaleFree> scale;
    int stream = -1;
    AVRational timeBase{1, 1};
    qint64 firstPts = 0; // the stream's first presentation time, in its time base
    std::optional<qint64> lastTime;
    // The last frame a run handed over, while the decoder can go on from it (no seek since, not at the end).
    std::optional<DecodedFrame> runEnd;
    bool draining = false; // the file has been read to its end
    // A packet or frame failed to decode since the last key frame: the frames after it may be built on a broken
    // picture, so none is shown until the next key frame.
    bool damaged = false;

    void seekBefore(qint64 timeUs);
    // The next good frame in presentation order from where decoding stands; nothing at the end.
    std::optional<DecodedFrame> next();

    qint64 toUs(qint64 pts) const { return av_rescale_q(pts - firstPts, timeBase, AVRational{1, 1000000}); }
    qint64 toPts(qint64 us) const { return av_rescale_q(us, AVRational{1, 1000000}, timeBase) + firstPts; }

    QImage convert(const AVFrame *frame)
    {
        scale.reset(sws_getCachedContext(scale.release(), frame->width, frame->height, AVPixelFormat(frame->format),
                                         frame->width, frame->height, AV_PIX_FMT_RGB32, SWS_BICUBIC, nullptr, nullptr,
                                         nullptr));
        if (!scale)
            return {};
        QImage image(frame->width, frame->height, QImage::Format_RGB32);
        uint8_t *planes[4] = {image.bits(), nullptr, nullptr, nullptr};
        int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
        sws_scale(scale.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
        return image;
    }
};

FrameDecoder::FrameDecoder(std::unique_ptr<Handles> handles) : h(std::move(handles)) {}

FrameDecoder::~FrameDecoder() = default;

std::unique_ptr<FrameDecoder> FrameDecoder::open(const QString &path)
{
    auto handles = std::make_unique<Handles>();
    handles->format = openFormat(path);
    if (!handles->format)
        return nullptr;
    AVFormatContext *raw = handles->format.get();
    const AVCodec *decoder = nullptr;
    handles->stream = pictureStream(raw, &decoder);
    if (handles->stream < 0 || !decoder || !handles->frame || !handles->packet)
        return nullptr;
    const AVStream *stream = raw->streams[handles->stream];
    handles->codec.reset(avcodec_alloc_context3(decoder));
    if (!handles->codec || avcodec_parameters_to_context(handles->codec.get(), stream->codecpar) < 0
        || avcodec_open2(handles->codec.get(), decoder, nullptr) < 0)
        return nullptr;
    handles->timeBase = stream->time_base;
    handles->firstPts = libav::firstPts(stream);
    return std::unique_ptr<FrameDecoder>(new FrameDecoder(std::move(handles)));
}

std::optional<qint64> FrameDecoder::lastFrameTime() const
{
    return h->lastTime;
}

namespace {
// Stepping on: decoding goes on from the last run, which is far cheaper than from the key frame again.
constexpr qint64 goOnUs = 2'000'000;
} // namespace

bool FrameDecoder::goesOn(qint64 timeUs) const
{
    return h->runEnd && timeUs >= h->runEnd->timeUs && timeUs - h->runEnd->timeUs < goOnUs;
}

void FrameDecoder::Handles::seekBefore(qint64 timeUs)
{
    // To the key frame at or before the target; frames are then decoded forward from it.
    if (av_seek_frame(format.get(), stream, toPts(std::max<qint64>(timeUs, 0)), AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(format.get(), stream, firstPts, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(codec.get());
    draining = false;
    damaged = false; // decoding starts again at a key frame
    runEnd.reset();
}

std::optional<DecodedFrame> FrameDecoder::Handles::next()
{
    while (true) {
        const int got = avcodec_receive_frame(codec.get(), frame.get());
        if (got == 0) {
            if (frame->key_frame)
                damaged = false;
            if (frame->decode_error_flags || (frame->flags & AV_FRAME_FLAG_CORRUPT))
                damaged = true;
            if (damaged) {
                av_frame_unref(frame.get()); // the frame on screen stays the last good one
                continue;
            }
            const qint64 pts = frame->best_effort_timestamp;
            DecodedFrame decoded{pts == AV_NOPTS_VALUE ? 0 : toUs(pts), convert(frame.get())};
            av_frame_unref(frame.get());
            if (decoded.image.isNull())
                continue;
            return decoded;
        }
        // At the end there is nothing more to come; a damaged frame is passed over, so the nearest good one serves.
        if (got != AVERROR_EOF && got != AVERROR(EAGAIN))
            damaged = true;
        if (got == AVERROR_EOF || draining)
            return std::nullopt;
        while (true) {
            if (av_read_frame(format.get(), packet.get()) < 0) {
                draining = true;
                avcodec_send_packet(codec.get(), nullptr);
                break;
            }
            const bool ours = packet->stream_index == stream;
            if (ours && avcodec_send_packet(codec.get(), packet.get()) < 0)
                damaged = true;
            av_packet_unref(packet.get());
            if (ours)
                break;
        }
    }
}

std::optional<DecodedFrame> FrameDecoder::keyFrameAt(qint64 timeUs)
{
    h->seekBefore(timeUs);
    auto key = h->next();
    h->runEnd = key; // the next run may go on from here
    return key;
}

std::optional<DecodedFrame> FrameDecoder::frameAt(
    qint64 timeUs, const std::function<void(const DecodedFrame &, std::optional<qint64>)> &decoded, int ahead,
    const std::function<bool()> &abandon)
{
    std::optional<DecodedFrame> shown;
    std::optional<qint64> previous;
    if (goesOn(timeUs)) {
        shown = h->runEnd;
        previous = h->runEnd->timeUs;
    } else {
        h->seekBefore(timeUs);
    }
    h->runEnd.reset();
    int beyond = 0; // frames handed over after the one on screen at the target
    while (auto frame = h->next()) {
        if (decoded)
            decoded(*frame, previous);
        previous = frame->timeUs;
        const bool upToTarget = frame->timeUs <= timeUs || !shown;
        if (!upToTarget && ++beyond > ahead) {
            h->runEnd = std::move(frame);
            return shown;
        }
        if (abandon && abandon()) {
            h->runEnd = std::move(frame);
            return std::nullopt;
        }
        if (upToTarget)
            shown = std::move(frame);
    }
    if (h->draining && previous)
        h->lastTime = previous;
    return shown;
}
