#pragma once

#include "common/Timecode.h"

#include <QString>
#include <optional>

// A media file's own timecode: the label its first frame carries, counted drop-frame or not. Files without
// one start at 00:00:00:00, non-drop.
struct SourceTimecode {
    qint64 startFrame = 0; // the first frame's label as a count of timecode frames
    bool dropFrame = false;

    friend bool operator==(const SourceTimecode &, const SourceTimecode &) = default;
};

// Drop-frame counting exists at 29.97 and 59.94 only: it skips labels 00 and 01 (00 to 03 at 59.94) at the
// start of every minute but each tenth, so the labels keep to the clock.
bool dropFrameApplies(EditRate rate);

// The label of timecode frame count `count`: "HH:MM:SS:FF", or "HH:MM:SS;FF" drop-frame. Hours run on
// past 24 rather than folding into days.
QString formatLabel(qint64 count, EditRate rate, bool dropFrame);

// The frame count a label names, or -1 for a label out of range or one drop-frame skips.
qint64 countOfLabel(const Timecode &label, EditRate rate, bool dropFrame);

// A file's timecode as its container writes it ("01:00:00:00", "00:59:59;29"); ';' or '.' before the frames
// says drop-frame, where the rate has it. Nothing for text of another shape or a label out of range.
std::optional<SourceTimecode> parseSourceTimecode(const QString &text, EditRate rate);

// The label of the media's frame `frame` (0 = the first frame).
QString frameLabel(qint64 frame, EditRate rate, const SourceTimecode &source);

// The file's start label counted at `rate`, for an export at another rate than the file's own `sourceRate`:
// hours, minutes and seconds kept, the frames scaled to the new second; drop-frame only where `rate` has it.
SourceTimecode sourceTimecodeAt(const SourceTimecode &source, EditRate sourceRate, EditRate rate);

// The media frame a typed label names, counted from the source's start; nothing before the first frame.
std::optional<qint64> frameOfLabel(const Timecode &label, EditRate rate, const SourceTimecode &source);
