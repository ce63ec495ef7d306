/*
 * Implements the editor's non-drop-frame arithmetic. It recovers exact rates from doubles and
 * converts between milliseconds and frames with nearest rounding in 128 bits. It also moves
 * between frame counts and HH:MM:SS:FF labels, whose frame field counts up to the rounded timecode
 * base.
 */
#include "common/Timecode.h"

#include <QRegularExpression>

#include <cmath>
#include <numeric>

namespace {
// Loose enough for rates that went through a float or were written as 23.976.
bool isWhole(double value)
{
    return std::abs(value - std::round(value)) < 1e-3;
}

EditRate reduced(qint64 numerator, qint64 denominator)
{
    const qint64 divisor = std::gcd(numerator, denominator);
    return {numerator / divisor, denominator / divisor};
}

// Media times reach the whole qint64 range and rates up to tens of thousands, so products need 128 bits.
using Wide = __int128;
} // namespace

EditRate editRateOf(double framesPerSecond)
{
    // Rates that are not finite, not positive, or above a million frames per second fall back to
    // the default 24/1.
    if (!std::isfinite(framesPerSecond) || framesPerSecond <= 0 || framesPerSecond > 1e6)
        return {};
    if (isWhole(framesPerSecond))
        return {static_cast<qint64>(std::round(framesPerSecond)), 1};
    // 23.976 times 1.001 is 23.999976, within the tolerance, so the rate becomes 24000/1001.
    if (isWhole(framesPerSecond * 1.001))
        return reduced(static_cast<qint64>(std::round(framesPerSecond * 1.001)) * 1000, 1001);
    // Any other rate goes to the nearest thousandth and is reduced: 12.5 gives 12500/1000, which
    // is 25/2.
    const auto thousandths = static_cast<qint64>(std::round(framesPerSecond * 1000));
    return thousandths > 0 ? reduced(thousandths, 1000) : EditRate{};
}

qint64 timecodeBase(EditRate rate)
{
    // The rate rounded to the nearest whole, halves up: 24000/1001 gives 24, 30000/1001 gives 30.
    // Rates below one half still count 1.
    return std::max<qint64>(1, (rate.numerator + rate.denominator / 2) / rate.denominator);
}

qint64 frameAt(qint64 ms, EditRate rate)
{
    if (ms <= 0)
        return 0;
    const Wide scaled = Wide(ms) * rate.numerator;
    const Wide unit = Wide(rate.denominator) * 1000;
    // Rounds to the nearest frame with halves going up. At 24 fps, 21 ms is 0.504 of a frame and
    // gives frame 1, while 20 ms is 0.48 and gives frame 0.
    return static_cast<qint64>((2 * scaled + unit) / (2 * unit));
}

qint64 frameStartMs(qint64 frame, EditRate rate)
{
    const Wide scaled = Wide(std::max<qint64>(frame, 0)) * rate.denominator * 1000;
    // Rounds to the nearest millisecond: frame 1 at 24 fps is 41.67 ms and gives 42.
    return static_cast<qint64>((2 * scaled + rate.numerator) / (2 * Wide(rate.numerator)));
}

qint64 frameLengthMs(EditRate rate)
{
    // Rounds up, so at 24 fps the 41.67 ms frame length becomes 42.
    return (rate.denominator * 1000 + rate.numerator - 1) / rate.numerator;
}

qint64 framesOfTimecode(const Timecode &timecode, EditRate rate)
{
    const qint64 base = timecodeBase(rate);
    // The frame field must be below the base, so 23 is the highest at 23.976. Hours have no upper
    // bound.
    if (timecode.hours < 0 || timecode.minutes < 0 || timecode.minutes > 59 || timecode.seconds < 0
        || timecode.seconds > 59 || timecode.frames < 0 || timecode.frames >= base)
        return -1;
    return ((qint64(timecode.hours) * 60 + timecode.minutes) * 60 + timecode.seconds) * base + timecode.frames;
}

QString formatTimecode(qint64 frame, EditRate rate)
{
    const qint64 base = timecodeBase(rate);
    const qint64 f = std::max<qint64>(frame, 0);
    // Seconds are counted in base frames, so one label second at 23.976 holds 24 frames.
    const qint64 seconds = f / base;
    return QString::asprintf("%02lld:%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                             static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60),
                             static_cast<long long>(f % base));
}

std::optional<Timecode> parseTimecode(const QString &text)
{
    // Each field may end in ':' or ';', in any mix, and spaces around the text are allowed.
    static const QRegularExpression shape(
        QStringLiteral(R"(^\s*([0-9]{1,3})[:;]([0-9]{1,2})[:;]([0-9]{1,2})[:;]([0-9]{1,2})\s*$)"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return Timecode{match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                    match.captured(4).toInt()};
}
