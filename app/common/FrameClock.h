#pragma once

#include "common/FrameTimes.h"
#include "common/SourceTimecode.h"
#include "common/Timecode.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// The player's side of frame arithmetic. libVLC speaks whole milliseconds and, after a precise seek to a
// time, shows the first frame that starts at or after it; so a frame is named by its start rounded down,
// and a time names the frame that has started by then (with one millisecond of slack for that rounding).

// The rate of a video track as libVLC reports it (num/den): containers that keep a frame's duration in
// microseconds or nanoseconds give 500000/8333 for 60 fps, so a rate within 1/10000 of a whole rate or of
// n×1000/1001 is taken as that one. Nothing when not positive.
std::optional<EditRate> trackRate(qint64 numerator, qint64 denominator);

// The frame on screen at `ms`. Negative times give 0.
qint64 frameShowingAt(qint64 ms, EditRate rate);

// The last frame of media `lengthMs` long (its frames counted from the length, without the slack above).
qint64 lastFrame(qint64 lengthMs, EditRate rate);

// The start of `frame` in whole milliseconds, rounded down: a precise seek there shows that frame.
qint64 frameTimeMs(qint64 frame, EditRate rate);

// The timecode label: "HH:MM:SS:FF · #N" at the media's rate, labelled from the file's own timecode (';' before
// the frames when it counts drop-frame), or "HH:MM:SS.mmm" without a rate (audio). The timecode follows the
// clock; #N counts the frames, which differ when the rate varies.
QString transportTimecode(qint64 ms, const std::optional<FrameTimes> &frames, const SourceTimecode &source = {});

// What "Go to Time…" accepts, turned into a media time in milliseconds:
//   "HH:MM:SS:FF"          a timecode label of the file's own timecode (video only; ';' as typed or not)
//   "#N" or "N f"          a frame number (video only), counted as `frames` counts them
//   "S", "S.s", "M:SS(.s)", "H:MM:SS(.s)"   seconds, or a clock time
// Nothing for anything else, or for a time past `length` when the length is known (> 0).
std::optional<qint64> parseGoToTime(const QString &text, const std::optional<FrameTimes> &frames, qint64 length,
                                    const SourceTimecode &source = {});
