/*
 * Converts between libVLC's whole-millisecond times and frame numbers, and builds and reads the
 * transport's time labels. Reported track rates are first snapped to exact ones. The time-to-frame
 * and frame-to-time steps are floor divisions done in 128 bits. Label text comes from the
 * SourceTimecode functions, and frame numbers come from FrameTimes, so variable-rate video counts
 * its own frames.
 */
#include "common/FrameClock.h"

#include <QRegularExpression>
#include <cmath>
#include <numeric>

namespace {
using Wide = __int128; // ms × rate overflows 64 bits near the ends of the range
}

std::optional<EditRate> trackRate(qint64 numerator, qint64 denominator)
{
    if (numerator <= 0 || denominator <= 0)
        return std::nullopt;
    const double fps = double(numerator) / double(denominator);
    // The tolerance is relative, 1/10000 of the candidate rate, so at 60 fps a rate within 0.006
    // counts as 60.
    const auto near = [&](double exact) { return std::abs(fps - exact) <= exact * 1e-4; };
    // 500000/8333 is 60.0024; it rounds to 60 and lies within 0.006, so the result is 60/1.
    if (const double whole = std::round(fps); whole >= 1 && near(whole))
        return EditRate{qint64(whole), 1};
    // 30000/1001 is 29.97; times 1.001 it rounds to 30, and 30×1000/1001 matches, so the result is
    // 30000/1001.
    if (const double ntsc = std::round(fps * 1.001); ntsc >= 1 && near(ntsc * 1000 / 1001))
        return EditRate{qint64(ntsc) * 1000, 1001};
    // Any other rate is kept as a reduced fraction: 25/2 is near neither 12 nor 13 nor
    // 13×1000/1001, so it stays 25/2.
    const qint64 divisor = std::gcd(numerator, denominator);
    return EditRate{numerator / divisor, denominator / divisor};
}

qint64 frameShowingAt(qint64 ms, EditRate rate)
{
    if (ms < 0)
        return 0;
    // The +1 is the millisecond of slack. At 24 fps, frame 1 starts at 41.67 ms, and frameTimeMs
    // gives 41. (41+1)×24/1000 is 1.008, so 41 ms names frame 1; without the slack it would name
    // frame 0.
    return static_cast<qint64>((Wide(ms) + 1) * rate.numerator / (Wide(rate.denominator) * 1000));
}

qint64 lastFrame(qint64 lengthMs, EditRate rate)
{
    const Wide unit = Wide(rate.denominator) * 1000;
    // This is a ceiling: any part of a frame inside the length counts. 1000 ms at 24 fps gives 24
    // frames, so the last frame is 23; a length of 0 gives frame 0.
    const Wide frames = (Wide(std::max<qint64>(lengthMs, 0)) * rate.numerator + unit - 1) / unit;
    return std::max<qint64>(0, static_cast<qint64>(frames) - 1);
}

qint64 frameTimeMs(qint64 frame, EditRate rate)
{
    // Truncates the start: frame 1 at 24 fps starts at 41.67 ms and gives 41.
    return static_cast<qint64>(Wide(std::max<qint64>(frame, 0)) * rate.denominator * 1000 / rate.numerator);
}

QString transportTimecode(qint64 ms, const std::optional<FrameTimes> &frames, const SourceTimecode &source)
{
    if (frames) {
        const EditRate rate = frames->rate();
        // The label is counted at the steady rate, while #N comes from FrameTimes. The two part
        // when the rate varies.
        return frameLabel(frameShowingAt(ms, rate), rate, source) + QStringLiteral(" · #")
               + QString::number(frames->frameAt(ms));
    }
    // Without a rate (audio), the time is shown as a clock with milliseconds, and negative times
    // are clamped to zero.
    const qint64 t = std::max<qint64>(ms, 0);
    return QString::asprintf("%02lld:%02lld:%02lld.%03lld", static_cast<long long>(t / 3'600'000),
                             static_cast<long long>(t / 60'000 % 60), static_cast<long long>(t / 1000 % 60),
                             static_cast<long long>(t % 1000));
}

std::optional<qint64> parseGoToTime(const QString &text, const std::optional<FrameTimes> &frames, qint64 length,
                                    const SourceTimecode &source)
{
    const std::optional<EditRate> rate = frames ? std::optional(frames->rate()) : std::nullopt;
    const QString input = text.trimmed();
    std::optional<qint64> ms;
    static const QRegularExpression timecode(QStringLiteral(R"(^(\d{1,3}):(\d{2}):(\d{2})[:;](\d{2})$)"));
    static const QRegularExpression frame(QStringLiteral(R"(^(?:#\s*(\d{1,9})|(\d{1,9})\s*f)$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression clock(QStringLiteral(R"(^(?:(?:(\d{1,3}):)?(\d{1,2}):)?(\d{1,6})(?:\.(\d{1,3}))?\s*s?$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (const auto m = timecode.match(input); m.hasMatch()) {
        if (!rate)
            return std::nullopt;
        const Timecode tc{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
        const std::optional<qint64> labelled = frameOfLabel(tc, *rate, source);
        if (!labelled)
            return std::nullopt;
        ms = frameTimeMs(*labelled, *rate);
    } else if (const auto m = frame.match(input); m.hasMatch()) {
        if (!rate)
            return std::nullopt;
        // One of the two groups is filled, depending on whether "#N" or "N f" matched.
        const qint64 number = (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toLongLong();
        // The frame number is only bounded when the count is known; otherwise startMs works it out
        // from the rate.
        if (frames->count() && number >= *frames->count())
            return std::nullopt;
        ms = frames->startMs(number);
    } else if (const auto m = clock.match(input); m.hasMatch()) {
        const bool hasMinutes = !m.captured(2).isEmpty();
        const qint64 hours = m.captured(1).toLongLong();
        const qint64 minutes = m.captured(2).toLongLong();
        const qint64 seconds = m.captured(3).toLongLong();
        // In a clock form the seconds field is two digits below 60; alone it may be any count.
        if (hasMinutes && (m.captured(3).size() != 2 || seconds > 59))
            return std::nullopt;
        // Minutes are only capped when hours are given, so "75:00" reads as 75 minutes.
        if (!m.captured(1).isEmpty() && minutes > 59)
            return std::nullopt;
        // The fraction is padded on the right, so ".5" is 500 ms: "1:02.5" gives 62,500.
        const QString fraction = m.captured(4).leftJustified(3, QLatin1Char('0'));
        ms = ((hours * 60 + minutes) * 60 + seconds) * 1000 + fraction.toLongLong();
    }
    // A time equal to the length is accepted. An unknown length (0 or less) skips the check.
    if (!ms || (length > 0 && *ms > length))
        return std::nullopt;
    return ms;
}
