/*
 * Maps between millisecond times and frame numbers in one of two ways. The first is steady-rate
 * arithmetic. The second, for variable-rate video, is a binary search in a shared, sorted table of
 * frame starts in microseconds. fromStarts decides whether a table is kept, and every lookup falls
 * back to the steady arithmetic without one.
 */
#include "common/FrameTimes.h"

#include "common/FrameClock.h"

#include <algorithm>

namespace {
qint64 steadyStartUs(qint64 frame, EditRate rate)
{
    // This is the steady start in µs, truncated: frame 1 at 24 fps gives 41666.
    return frame * 1'000'000 * rate.denominator / rate.numerator;
}
} // namespace

FrameTimes FrameTimes::fromStarts(EditRate rate, std::vector<qint64> startsUs)
{
    std::sort(startsUs.begin(), startsUs.end());
    // Duplicate starts are removed so that each start numbers exactly one frame; the count is
    // taken after this.
    startsUs.erase(std::unique(startsUs.begin(), startsUs.end()), startsUs.end());
    FrameTimes times(rate);
    times.frames = qint64(startsUs.size());
    // A quarter of a frame in µs: 10416 at 24 fps.
    const qint64 quarter = 250'000 * rate.denominator / rate.numerator;
    for (qint64 frame = 0; frame < qint64(startsUs.size()); ++frame) {
        if (std::abs(startsUs[frame] - steadyStartUs(frame, rate)) > quarter) {
            // A single frame off by more than a quarter keeps the whole table.
            times.starts = std::make_shared<const std::vector<qint64>>(std::move(startsUs));
            break;
        }
    }
    return times;
}

qint64 FrameTimes::frameAt(qint64 ms) const
{
    if (!starts || starts->empty())
        return frameShowingAt(ms, nominal);
    if (ms < 0)
        return 0;
    // Adding 999 µs lets a frame that starts anywhere within this millisecond count as started.
    // This matches startMs rounding the start down.
    const auto after = std::upper_bound(starts->begin(), starts->end(), ms * 1000 + 999);
    return std::max<qint64>(0, after - starts->begin() - 1);
}

qint64 FrameTimes::startMs(qint64 frame) const
{
    if (!starts || starts->empty())
        return frameTimeMs(frame, nominal);
    frame = std::clamp<qint64>(frame, 0, qint64(starts->size()) - 1);
    // Frames out of range are clamped to the first or last start.
    return (*starts)[frame] / 1000;
}

qint64 FrameTimes::insideUs(qint64 frame) const
{
    if (!starts || starts->empty())
        return steadyStartUs(std::max<qint64>(frame, 0), nominal) + 500'000 * nominal.denominator / nominal.numerator;
    frame = std::clamp<qint64>(frame, 0, qint64(starts->size()) - 1);
    const qint64 start = (*starts)[frame];
    // Takes the midpoint to the next start; the last frame, having no next start, gets 1 ms after
    // its own.
    return frame + 1 < qint64(starts->size()) ? start + ((*starts)[frame + 1] - start) / 2 : start + 1000;
}

qint64 FrameTimes::last(qint64 lengthMs) const
{
    // A count of zero falls back to the length.
    if (frames && *frames > 0)
        return *frames - 1;
    return lastFrame(lengthMs, nominal);
}
