/*
 * Converts between timecode frame counts and labels, with drop-frame counting where the rate has
 * it. It also parses a container's start timecode and rebases that start for another rate.
 * frameLabel and frameOfLabel add or remove the source's start to move between media frames and
 * timecode counts.
 */
#include "common/SourceTimecode.h"

namespace {
// Labels skipped at the start of each minute but every tenth: 2 at 29.97, 4 at 59.94.
qint64 droppedPerMinute(EditRate rate)
{
    // The timecode base is 30 at 29.97 and 60 at 59.94; each divided by 15 gives 2 and 4.
    return timecodeBase(rate) / 15;
}
} // namespace

bool dropFrameApplies(EditRate rate)
{
    return rate.denominator == 1001 && (rate.numerator == 30000 || rate.numerator == 60000);
}

QString formatLabel(qint64 count, EditRate rate, bool dropFrame)
{
    if (!dropFrame || !dropFrameApplies(rate))
        return formatTimecode(count, rate);
    const qint64 base = timecodeBase(rate);
    const qint64 dropped = droppedPerMinute(rate);
    // At 29.97, a minute holds 1798 labels and ten minutes hold 17982.
    const qint64 perMinute = base * 60 - dropped;
    const qint64 perTenMinutes = base * 600 - dropped * 9;
    const qint64 f = std::max<qint64>(count, 0);
    const qint64 tens = f / perTenMinutes;
    const qint64 rest = f % perTenMinutes;
    // Back to a count with every label present: the skipped labels of each minute but the tenth are added.
    const qint64 labels = f + dropped * 9 * tens + (rest > dropped ? dropped * ((rest - dropped) / perMinute) : 0);
    QString text = formatTimecode(labels, rate);
    // With two-digit hours, position 8 is the colon before the frames, which a drop-frame label
    // shows as ';'.
    text[8] = QLatin1Char(';');
    return text;
}

qint64 countOfLabel(const Timecode &label, EditRate rate, bool dropFrame)
{
    const qint64 labels = framesOfTimecode(label, rate);
    if (labels < 0 || !dropFrame || !dropFrameApplies(rate))
        return labels;
    const qint64 dropped = droppedPerMinute(rate);
    // Labels 00:01:00;00 and ;01 are skipped and give -1; 00:10:00;00 is kept.
    if (label.seconds == 0 && label.frames < dropped && label.minutes % 10 != 0)
        return -1;
    const qint64 minutes = qint64(label.hours) * 60 + label.minutes;
    // Removes the labels skipped so far. For 00:01:00;02, labels is 1802, minus 2×(1−0), which
    // gives 1800 and so reverses formatLabel.
    return labels - dropped * (minutes - minutes / 10);
}

std::optional<SourceTimecode> parseSourceTimecode(const QString &text, EditRate rate)
{
    const QString trimmed = text.trimmed();
    // The separator before the last two digits marks drop-frame, as in "00:59:59;29".
    const bool marked = trimmed.size() > 3 && (trimmed.at(trimmed.size() - 3) == QLatin1Char(';')
                                               || trimmed.at(trimmed.size() - 3) == QLatin1Char('.'));
    QString plain = trimmed;
    // '.' is changed to ':' so that parseTimecode, which takes only ':' or ';', accepts it.
    if (marked)
        plain[plain.size() - 3] = QLatin1Char(':');
    const auto label = parseTimecode(plain);
    if (!label)
        return std::nullopt;
    // A drop-frame mark at a rate without drop-frame is read as non-drop.
    const bool dropFrame = marked && dropFrameApplies(rate);
    const qint64 count = countOfLabel(*label, rate, dropFrame);
    if (count < 0)
        return std::nullopt;
    return SourceTimecode{count, dropFrame};
}

QString frameLabel(qint64 frame, EditRate rate, const SourceTimecode &source)
{
    return formatLabel(source.startFrame + std::max<qint64>(frame, 0), rate, source.dropFrame);
}

std::optional<qint64> frameOfLabel(const Timecode &label, EditRate rate, const SourceTimecode &source)
{
    const qint64 count = countOfLabel(label, rate, source.dropFrame);
    // A label before the source's first frame names no media frame.
    if (count < source.startFrame)
        return std::nullopt;
    return count - source.startFrame;
}

SourceTimecode sourceTimecodeAt(const SourceTimecode &source, EditRate sourceRate, EditRate rate)
{
    if (sourceRate == rate)
        return source;
    // Passes through the label text, so hours, minutes and seconds carry over unchanged.
    auto label = parseTimecode(formatLabel(source.startFrame, sourceRate, source.dropFrame));
    if (!label)
        return {};
    // The frames are scaled by the ratio of the bases and truncated: 29 at 30 becomes 23 at 24,
    // and 12 at 25 becomes 24 at 50.
    label->frames = int(qint64(label->frames) * timecodeBase(rate) / timecodeBase(sourceRate));
    // Drop-frame rates skip labels in proportion (2 at 29.97, 4 at 59.94), so a kept label stays one.
    const bool dropFrame = source.dropFrame && dropFrameApplies(rate);
    // A label that drop-frame skips at the new rate gives -1 here, which becomes a start of 0.
    return SourceTimecode{std::max<qint64>(countOfLabel(*label, rate, dropFrame), 0), dropFrame};
}
