#include "report/ReportStills.h"

#include "common/FrameClock.h"
#include "common/ReviewError.h"
#include "playback/FrameDecoder.h"
#include "tools/JobErrors.h"
#include "tools/LogText.h"

#include <QBuffer>
#include <QImage>
#include <cmath>
#include <mutex>

namespace {
void stopIfCancelled(RenderJob &job)
{
    const std::lock_guard held(job.lock);
    if (job.cancelled)
        throw CancellationError{};
}

// At most stillWidth wide, the height in proportion and even, as FFmpeg's scale=min(W,iw):-2 gives.
QSize stillSize(QSize picture)
{
    const int width = std::min(picture.width(), stillWidth);
    const int height = 2 * int(std::lround(double(width) * picture.height() / (2.0 * picture.width())));
    return {width, std::max(height, 2)};
}

QByteArray jpeg(const QImage &picture)
{
    const QSize size = stillSize(picture.size());
    const QImage still = size == picture.size()
                             ? picture
                             : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    // Near what FFmpeg's JPEG encoder gives at -q:v 3, which the stills were made with before.
    constexpr int quality = 90;
    if (!still.save(&bytes, "JPEG", quality))
        throw ReviewError{noFailureTextMessage};
    return bytes.data();
}
} // namespace

QHash<QUuid, QByteArray> grabStills(const QString &media, std::optional<EditRate> rate, const ReviewNotes &notes,
                                    RenderJob &job)
{
    stopIfCancelled(job);
    const std::unique_ptr<FrameDecoder> decoder = FrameDecoder::open(media);
    if (!decoder)
        throw ReviewError{noFailureTextMessage};
    // In time order, so each decode goes on from the last one rather than from a key frame again.
    ReviewNotes sorted = notes;
    sortNotes(sorted);
    QHash<qint64, QByteArray> byTime;
    QHash<QUuid, QByteArray> stills;
    for (const ReviewNote &note : sorted) {
        if (!byTime.contains(note.time)) {
            stopIfCancelled(job);
            // The middle of the frame on screen at the note, as the transport asks for the frame it holds:
            // containers round frame times, and the middle is inside the frame either way.
            const qint64 frameUs = rate ? 1'000'000 * rate->denominator / rate->numerator : 0;
            const qint64 targetUs = rate ? frameTimeMs(frameShowingAt(note.time, *rate), *rate) * 1000 + frameUs / 2
                                         : note.time * 1000;
            qint64 lastGapUs = 0; // between the last two frames decoded: the last frame's length without a rate
            const auto frame = decoder->frameAt(targetUs, [&lastGapUs](const DecodedFrame &decoded, std::optional<qint64> previous) {
                lastGapUs = previous ? decoded.timeUs - *previous : 0;
            });
            if (!frame)
                throw ReviewError{noFailureTextMessage};
            const auto last = decoder->lastFrameTime();
            const qint64 lastLengthUs = rate ? frameUs : lastGapUs;
            const bool pastEnd = last && frame->timeUs == *last && lastLengthUs > 0 && targetUs >= *last + lastLengthUs;
            byTime.insert(note.time, pastEnd ? QByteArray() : jpeg(frame->image));
        }
        if (const QByteArray &still = byTime[note.time]; !still.isEmpty())
            stills.insert(note.id, still);
    }
    stopIfCancelled(job);
    return stills;
}
