#pragma once

#include "common/Timecode.h"

#include <QtGlobal>
#include <memory>
#include <optional>
#include <vector>

// Where a video's frames fall in the player's milliseconds: at its steady rate, or, when the rate varies (phone
// video), at each frame's own start. As with the steady arithmetic, a frame is named by its start rounded down
// and a time names the frame that has started by then, with a millisecond of slack for that rounding.
class FrameTimes {
public:
    // A steady rate, its frames counted from the time alone.
    FrameTimes(EditRate rate) : nominal(rate) {} // NOLINT(google-explicit-constructor): the common case

    // From every frame's start (µs from the first frame, in presentation order). Steady when each frame starts
    // within a quarter of a frame of where `rate` puts it; otherwise the starts number the frames. Either way
    // the count of frames is known from then on.
    static FrameTimes fromStarts(EditRate rate, std::vector<qint64> startsUs);

    EditRate rate() const { return nominal; }
    bool varies() const { return starts != nullptr; }
    std::optional<qint64> count() const { return frames; }

    // The frame on screen at `ms`. Negative times give 0.
    qint64 frameAt(qint64 ms) const;
    // The start of `frame` in whole milliseconds, rounded down: a precise seek there shows that frame.
    qint64 startMs(qint64 frame) const;
    // A time well inside `frame`, in µs, for a decoder that names frames by their exact start.
    qint64 insideUs(qint64 frame) const;
    // The last frame: counted when known, else from the length.
    qint64 last(qint64 lengthMs) const;

private:
    EditRate nominal;
    std::shared_ptr<const std::vector<qint64>> starts; // only when the rate varies
    std::optional<qint64> frames;
};
