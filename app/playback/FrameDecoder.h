#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// One decoded picture and its presentation time in µs from the stream's first frame.
struct DecodedFrame {
    qint64 timeUs = 0;
    QImage image; // RGB32, the stream's own size
};

// Our own decoder of a file's picture stream, with FFmpeg's libraries: exact frames by presentation time,
// for every picture shown while paused and every still. Not thread-safe: one thread uses one decoder.
class FrameDecoder {
public:
    // Nothing when the file cannot be opened or has no picture stream.
    static std::unique_ptr<FrameDecoder> open(const QString &path);
    ~FrameDecoder();
    FrameDecoder(const FrameDecoder &) = delete;
    FrameDecoder &operator=(const FrameDecoder &) = delete;

    // Decodes up to the frame on screen at `timeUs` (the last frame when `timeUs` is past the end), and then
    // `ahead` frames more, handing each decoded frame to `decoded` in presentation order with the time of the
    // frame before it in the same run. A time a little after the last run goes on from there; any other starts
    // at the key frame at or before it. Nothing when not even one frame decodes.
    // `abandon`, asked after each frame, ends the run early (a newer request came); it then gives nothing,
    // and the decoder can still go on from where it stopped.
    std::optional<DecodedFrame> frameAt(qint64 timeUs,
                                        const std::function<void(const DecodedFrame &, std::optional<qint64> previous)>
                                            &decoded = {},
                                        int ahead = 0, const std::function<bool()> &abandon = {});
    // The key frame at or before `timeUs`: one frame's decoding, for a picture while the slider moves fast.
    std::optional<DecodedFrame> keyFrameAt(qint64 timeUs);
    // Whether frameAt(`timeUs`) goes on from the last run rather than from a key frame.
    bool goesOn(qint64 timeUs) const;
    // The start of the last frame, once a decode has reached the end of the stream.
    std::optional<qint64> lastFrameTime() const;

    struct Handles;

private:
    explicit FrameDecoder(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> h;
};
