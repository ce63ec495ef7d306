#include "playback/FrameCache.h"

#include <cstdlib>
#include <iterator>

void FrameCache::insert(qint64 timeUs, QImage image, std::optional<qint64> previous)
{
    if (const auto found = frames.find(timeUs); found != frames.end()) {
        used -= sizeOf(found->second);
        // A frame decoded again keeps what is known of its neighbour.
        if (!previous)
            previous = found->second.previous;
        frames.erase(found);
    }
    const auto placed = frames.emplace(timeUs, Entry{std::move(image), previous}).first;
    used += sizeOf(placed->second);
    evictFor();
}

void FrameCache::evictFor()
{
    // The farther end from the playhead goes first, whichever frame that is; one frame always stays.
    while ((used > budget || int(frames.size()) > maxCount) && frames.size() > 1) {
        const auto first = frames.begin();
        const auto lastFrame = std::prev(frames.end());
        const auto far = std::llabs(first->first - playhead) > std::llabs(lastFrame->first - playhead) ? first : lastFrame;
        used -= sizeOf(far->second);
        frames.erase(far);
    }
}

const QImage *FrameCache::frameAt(qint64 timeUs) const
{
    auto after = frames.upper_bound(timeUs);
    if (after == frames.begin())
        return nullptr;
    const auto at = std::prev(after);
    // Without the frame right after it, the time may fall in a gap that was never decoded.
    const bool known = at->first == timeUs || (after == frames.end() ? last && *last == at->first : adjacent(at, after));
    return known ? &at->second.image : nullptr;
}

std::optional<qint64> FrameCache::stepFrom(qint64 timeUs, int count) const
{
    auto after = frames.upper_bound(timeUs);
    if (after == frames.begin())
        return std::nullopt;
    auto at = std::prev(after);
    // Only through frames known to be neighbours: a gap would skip frames.
    for (; count > 0; --count) {
        if (last && at->first == *last)
            return at->first; // the last frame stays
        const auto next = std::next(at);
        if (next == frames.end() || !adjacent(at, next))
            return std::nullopt;
        at = next;
    }
    for (; count < 0; ++count) {
        if (at->first == 0)
            return 0; // the first frame stays
        if (at == frames.begin() || !adjacent(std::prev(at), at))
            return std::nullopt;
        --at;
    }
    return at->first;
}

void FrameCache::clear()
{
    frames.clear();
    used = 0;
    last.reset();
}
