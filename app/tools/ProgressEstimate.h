#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <optional>

// Progress of a running job, estimated only from what can be seen outside its programs: how large the file
// a step writes has grown against the size its arguments imply for the media's duration.

// One program of a job as the progress bar follows it.
struct ProgressStep {
    QString output;           // the file the program writes
    qint64 expectedBytes = 0; // its final size; 0 = read from its WAV header (`durationMs` of sound)
    qint64 durationMs = 0;    // the sound a WAV output covers, when its layout only its header tells
    double before = 0;        // the share of the job done before this step, 0..1
    double share = 0;         // this step's share of the job; 0 = no estimate (the spinner alone)
    bool wholeJob = false;    // the shares cover the whole job, so a time left can be told

    friend bool operator==(const ProgressStep &, const ProgressStep &) = default;
};

// FFmpeg's WAV header with its encoder tag ("LIST" chunk); a small allowance, the bar stops short of its end.
inline constexpr qint64 wavHeaderBytes = 78;

// Raw samples: duration × rate × channels × bytes per sample.
qint64 pcmBytes(qint64 durationMs, int rate, int channels, int bytesPerSample);
// A stream at a fixed bit rate: duration × rate / 8.
qint64 bitRateBytes(qint64 durationMs, qint64 bitsPerSecond);
// A WAV's final size from the start of the file (its header): the data chunk's offset plus the sound's bytes
// at the header's byte rate. None until the header up to the data chunk has been written.
std::optional<qint64> wavExpectedBytes(QByteArrayView head, qint64 durationMs);

// The written share of a step's output, kept below 99 % until the job itself has ended.
double stepFraction(qint64 writtenBytes, qint64 expectedBytes);
// The share of the whole job done while `step` is at `fraction` of its output.
double jobFraction(const ProgressStep &step, double fraction);
// Seconds left at the pace so far; none in the first 5 s or before anything is done.
std::optional<qint64> secondsLeft(qint64 elapsedMs, double fraction);
// "42%" with, when known, " — about 1 min left"; `%p` stands for the percentage (QProgressBar's format).
QString progressFormat(std::optional<qint64> secondsLeft);
