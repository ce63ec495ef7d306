#pragma once

#include <QImage>
#include <QtGlobal>
#include <map>
#include <optional>

// Decoded frames around the playhead, by presentation time (µs from the first frame), within a memory budget
// and a count (so small pictures do not fill the budget with minutes of frames nobody steps back to).
// When a new frame passes either, the frames farthest from the playhead go first (the new one too, when it
// is the farthest). Each frame may name the one decoded just before it, so the cache
// knows which neighbours are really adjacent (after a jump, decoding starts afresh at a key frame).
class FrameCache {
public:
    // Enough for a long group of pictures (250 frames, as encoders make by default) and a few frames beside it.
    static constexpr int defaultMaxFrames = 300;

    explicit FrameCache(qint64 budgetBytes, int maxFrames = defaultMaxFrames) : budget(budgetBytes), maxCount(maxFrames) {}

    // `previous`: the start of the frame shown just before this one, when it was decoded in the same run.
    void insert(qint64 timeUs, QImage image, std::optional<qint64> previous = std::nullopt);
    // The frame on screen at `timeUs`: the last one starting at or before it, when the cache holds both it and
    // the frame after it (or it is the stream's last frame). Nothing when the cache cannot tell.
    const QImage *frameAt(qint64 timeUs) const;
    // The start of the frame `count` frames on from the one at `timeUs`, when the cache holds it.
    std::optional<qint64> stepFrom(qint64 timeUs, int count) const;
    // Frames nearer this time are kept longer.
    void setPlayhead(qint64 timeUs) { playhead = timeUs; }
    // The start of the stream's last frame, once decoding reached the end.
    void setLastFrame(qint64 timeUs) { last = timeUs; }
    void clear();

    qint64 bytes() const { return used; }
    int count() const { return int(frames.size()); }
    qint64 budgetBytes() const { return budget; }

private:
    struct Entry {
        QImage image;
        std::optional<qint64> previous;
    };
    using Frames = std::map<qint64, Entry>;
    static qint64 sizeOf(const Entry &entry) { return entry.image.sizeInBytes(); }
    void evictFor();
    // Whether `next` is the frame right after `at`.
    static bool adjacent(Frames::const_iterator at, Frames::const_iterator next) { return next->second.previous == at->first; }

    qint64 budget;
    int maxCount;
    qint64 used = 0;
    qint64 playhead = 0;
    std::optional<qint64> last;
    Frames frames;
};
