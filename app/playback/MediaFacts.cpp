/*
 * Reads a file's container facts once: its duration, whether it has a picture stream and that
 * stream's rate, and a start timecode. The timecode is kept only when it parses at that rate.
 */
#include "playback/MediaFacts.h"

#include "common/FrameClock.h"

#include "playback/LibavHandles.h"

extern "C" {
#include <libavutil/dict.h>
}

using libav::openFormat;

namespace {
// With flags 0, av_dict_get matches the key "timecode" without regard to case.
std::optional<QString> timecodeTag(const AVDictionary *metadata)
{
    if (const AVDictionaryEntry *entry = av_dict_get(metadata, "timecode", nullptr, 0))
        return QString::fromUtf8(entry->value);
    return std::nullopt;
}
} // namespace

std::optional<MediaFacts> readMediaFacts(const QString &path)
{
    const libav::Format format = openFormat(path);
    if (!format)
        return std::nullopt;
    MediaFacts facts;
    // The container's duration is in AV_TIME_BASE units (µs), so 5,000,000 becomes 5000 ms.
    if (format->duration > 0)
        facts.durationMs = format->duration / (AV_TIME_BASE / 1000);
    const int best = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // This may be a cover picture, which pictureStream rejects, but its tags are still searched
    // for a timecode.
    const AVStream *video = best >= 0 ? format->streams[best] : nullptr;
    if (libav::pictureStream(format.get()) >= 0) {
        facts.hasVideo = true;
        // The const_cast is there only because av_guess_frame_rate takes a non-const stream.
        const AVRational rate = av_guess_frame_rate(format.get(), const_cast<AVStream *>(video), nullptr);
        facts.frameRate = trackRate(rate.num, rate.den);
    }
    // A MOV/MP4 timecode track, the picture stream's tag or the container's: the first that says.
    std::optional<QString> text = video ? timecodeTag(video->metadata) : std::nullopt;
    for (unsigned i = 0; !text && i < format->nb_streams; ++i)
        if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_DATA)
            text = timecodeTag(format->streams[i]->metadata);
    if (!text)
        text = timecodeTag(format->metadata);
    // Parsing needs the picture's rate, so a file without one keeps the default timecode.
    if (text && facts.frameRate) {
        if (const auto parsed = parseSourceTimecode(*text, *facts.frameRate)) {
            facts.timecode = *parsed;
            facts.timecodeText = text;
        }
    }
    return facts;
}
