#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Frame arithmetic for the editor and caption exports.
//
// Timecode is non-drop-frame at every rate: each frame gets the next number, so a timecode names exactly
// one frame and agrees with the frame numbers of the Kdenlive markers; at 23.976 and 29.97 it counts at 24
// and 30 and runs 3.6 s an hour behind the clock, as editors' default timelines at those rates do.

// An exact rate: numerator / denominator frames per second.
struct EditRate {
    qint64 numerator = 24;
    qint64 denominator = 1;

    friend bool operator==(const EditRate &, const EditRate &) = default;
};

// The exact rate behind a rate held as a double: 24000/1001 for 23.976 or 24000.0/1001, 25/1 for 25, 25/2
// for 12.5. Within a thousandth of a frame, a rate is taken as whole or as n×1000/1001; any other goes to the
// nearest thousandth. A rate that is not positive and finite gives 24.
EditRate editRateOf(double framesPerSecond);

// The frames counted in one timecode second: 24 at 23.976, 30 at 29.97.
qint64 timecodeBase(EditRate rate);

// The frame showing at `ms`: nearest frame, halves up, as the Kdenlive markers round. Negative times give 0.
qint64 frameAt(qint64 ms, EditRate rate);

// The media time in milliseconds at which `frame` starts, rounded to the nearest millisecond.
qint64 frameStartMs(qint64 frame, EditRate rate);

// One frame's length in whole milliseconds, rounded up.
qint64 frameLengthMs(EditRate rate);

struct Timecode {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = 0;
};

// "HH:MM:SS:FF" as typed: one or two digits a field (hours up to three), ":" or ";" between, spaces around.
// Nothing when the text has another shape; the fields' ranges are checked by framesOfTimecode.
std::optional<Timecode> parseTimecode(const QString &text);

// Frames from 00:00:00:00 to `timecode`, or -1 when a field is out of range for the rate.
qint64 framesOfTimecode(const Timecode &timecode, EditRate rate);

// "HH:MM:SS:FF" of a frame count; hours are not folded into days.
QString formatTimecode(qint64 frame, EditRate rate);
