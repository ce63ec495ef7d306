/*
 * Computes the size a job's output should reach, and turns the bytes written so far into a share
 * of the job, a time left and the progress bar's format. Expected sizes come from raw sample
 * arithmetic, a fixed bit rate or a WAV header. stepFraction and jobFraction cap the share at 99
 * %, and secondsLeft extrapolates the elapsed time at that pace.
 */
#include "tools/ProgressEstimate.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace {
constexpr double mostBeforeTheEnd = 0.99;
constexpr qint64 firstEstimateMs = 5000;

quint32 le32(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.data() + at);
}
} // namespace

qint64 pcmBytes(qint64 durationMs, int rate, int channels, int bytesPerSample)
{
    if (durationMs <= 0)
        return 0;
    // Whole samples per channel, as a resampler ends on.
    return durationMs * rate / 1000 * channels * bytesPerSample;
}

qint64 bitRateBytes(qint64 durationMs, qint64 bitsPerSecond)
{
    // Example: 8000 ms at 128000 bit/s gives 8000 × 128000 / 8000 = 128000 bytes.
    return durationMs <= 0 ? 0 : durationMs * bitsPerSecond / 8000;
}

std::optional<qint64> wavExpectedBytes(QByteArrayView head, qint64 durationMs)
{
    if (durationMs <= 0 || head.size() < 12 || head.first(4) != "RIFF" || head.sliced(8, 4) != "WAVE")
        return std::nullopt;
    // Chunks follow as id, little-endian size, data (padded to even); the sound is in "data".
    std::optional<qint64> byteRate;
    qsizetype at = 12;
    while (at + 8 <= head.size()) {
        const QByteArrayView id = head.sliced(at, 4);
        const qint64 size = le32(head, at + 4);
        if (id == "fmt " && size >= 12 && at + 20 <= head.size())
            byteRate = le32(head, at + 16);
        if (id == "data")
            return byteRate ? std::optional<qint64>(at + 8 + *byteRate * durationMs / 1000) : std::nullopt;
        // An odd-sized chunk is followed by one pad byte, so a chunk of size 5 moves `at` on by
        // 14.
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

double stepFraction(qint64 writtenBytes, qint64 expectedBytes)
{
    if (expectedBytes <= 0 || writtenBytes <= 0)
        return 0;
    return std::min(double(writtenBytes) / double(expectedBytes), mostBeforeTheEnd);
}

double jobFraction(const ProgressStep &step, double fraction)
{
    return std::clamp(step.before + step.share * fraction, 0.0, mostBeforeTheEnd);
}

std::optional<qint64> secondsLeft(qint64 elapsedMs, double fraction)
{
    if (elapsedMs < firstEstimateMs || fraction <= 0)
        return std::nullopt;
    // Example: 20 s elapsed at a quarter done leaves 20 × 0.75 / 0.25 = 60 s.
    return std::llround(double(elapsedMs) * (1 - fraction) / fraction / 1000);
}

QString progressFormat(std::optional<qint64> secondsLeft)
{
    const QString percent = QStringLiteral("%p%");
    if (!secondsLeft)
        return percent;
    const qint64 s = *secondsLeft;
    // Rounds up to a multiple of 5, never below 5: 0 s and 3 s both show 5. 57 s rounds to 60, so
    // it falls through to minutes, where (57 + 30) / 60 gives 1 min.
    const qint64 fives = std::max<qint64>((s + 4) / 5 * 5, 5); // seconds in steps of 5, up to a minute
    QString left;
    if (fives < 60)
        left = QStringLiteral("about %1 s").arg(fives);
    else if (const qint64 minutes = (s + 30) / 60; minutes < 60)
        left = QStringLiteral("about %1 min").arg(minutes);
    else
        left = QStringLiteral("about %1 h %2 min").arg(minutes / 60).arg(minutes % 60);
    return percent + QStringLiteral(" — ") + left + QStringLiteral(" left");
}
