/*
 * Lists when each frame of a file's picture stream starts, by reading its packets and never
 * decoding them. Each time is rescaled to µs from the stream's first presentation time. The
 * caller's stop flag is checked after every packet.
 */
#include "playback/FrameStarts.h"

#include "playback/LibavHandles.h"

#include <algorithm>

std::optional<std::vector<qint64>> readFrameStarts(const QString &path, const std::atomic<bool> &stop)
{
    const libav::Format format = libav::openFormat(path);
    if (!format)
        return std::nullopt;
    const int picture = libav::pictureStream(format.get());
    if (picture < 0)
        return std::nullopt;
    // Only the picture's packets are wanted; the container may then skip the rest without reading it.
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (int(i) != picture)
            format->streams[i]->discard = AVDISCARD_ALL;
    const AVStream *stream = format->streams[picture];
    const int64_t first = libav::firstPts(stream);
    const libav::Packet packet(av_packet_alloc());
    if (!packet)
        return std::nullopt;
    std::vector<qint64> starts;
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        const bool ours = packet->stream_index == picture;
        const int64_t pts = packet->pts;
        const bool dropped = packet->flags & AV_PKT_FLAG_DISCARD; // before an edit list's start: never shown
        // The fields above are read first because unreffing clears the packet.
        av_packet_unref(packet.get());
        // The stop flag is checked after unreffing, so a packet is never left holding its data.
        if (stop)
            return std::nullopt;
        if (!ours || dropped)
            continue;
        if (pts == AV_NOPTS_VALUE)
            return std::nullopt;
        // A packet earlier than the stream's start is skipped. For example, with a time base of
        // 1/90000 and a first time of 1000, pts 91000 gives 1,000,000 µs.
        if (pts >= first)
            starts.push_back(av_rescale_q(pts - first, stream->time_base, AVRational{1, 1000000}));
    }
    // Packets come in decoding order, so with reordered frames their times arrive out of order.
    // Sorting and then unique put them in order and drop repeated starts.
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}
