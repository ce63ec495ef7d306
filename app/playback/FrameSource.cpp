#include "playback/FrameSource.h"

#include "playback/FrameDecoder.h"
#include "playback/FrameStarts.h"

#include <QMetaObject>
#include <deque>

FrameSource::FrameSource(qint64 budgetBytes, QObject *parent)
    : QObject(parent), cache(budgetBytes), worker([this] { run(); })
{
}

FrameSource::~FrameSource()
{
    stopCounting();
    {
        const std::lock_guard guard(lock);
        stopping = true;
    }
    wake.notify_all();
    worker.join();
}

void FrameSource::stopCounting()
{
    if (!counter.joinable())
        return;
    countingStopped = true;
    counter.join();
    countingStopped = false;
}

void FrameSource::open(const QString &next)
{
    stopCounting();
    if (!next.isEmpty()) {
        counter = std::thread([this, next] {
            auto starts = readFrameStarts(next, countingStopped);
            if (!starts)
                return;
            QMetaObject::invokeMethod(
                this, [this, next, starts = std::move(*starts)] { emit framesCounted(next, starts); },
                Qt::QueuedConnection);
        });
    }
    {
        const std::lock_guard guard(lock);
        path = next;
        pathChanged = true;
        wanted.reset();
    }
    wake.notify_all();
}

void FrameSource::request(qint64 timeUs, bool scrubbing)
{
    {
        const std::lock_guard guard(lock);
        wanted = timeUs;
        wantedScrubbing = scrubbing;
        newer = true;
    }
    wake.notify_all();
}

qint64 FrameSource::cachedBytes() const
{
    const std::lock_guard guard(lock);
    return cache.bytes();
}

void FrameSource::run()
{
    std::unique_ptr<FrameDecoder> decoder;
    std::unique_lock guard(lock);
    while (true) {
        wake.wait(guard, [this] { return stopping || pathChanged || wanted; });
        if (stopping)
            return;
        if (pathChanged) {
            pathChanged = false;
            cache.clear();
            const QString file = path;
            guard.unlock();
            decoder = file.isEmpty() ? nullptr : FrameDecoder::open(file);
            guard.lock();
            continue;
        }
        const qint64 at = *std::exchange(wanted, std::nullopt);
        const bool scrubbing = std::exchange(wantedScrubbing, false);
        newer = false;
        cache.setPlayhead(at);
        QImage image;
        qint64 start = at;
        if (const QImage *cached = cache.frameAt(at)) {
            image = *cached; // shares the pixels; no copy
            start = cache.stepFrom(at, 0).value_or(at);
        } else if (decoder) {
            // Decoding runs unlocked, so a newer request can arrive meanwhile; the frames go into the cache.
            const qint64 budget = cache.budgetBytes();
            guard.unlock();
            if (scrubbing && !decoder->goesOn(at)) {
                if (const auto key = decoder->keyFrameAt(at)) {
                    ready(at, key->timeUs, key->image);
                    if (newer) {
                        guard.lock();
                        continue; // the slider moved on: its new place first
                    }
                }
            }
            std::deque<std::tuple<qint64, QImage, std::optional<qint64>>> run;
            qint64 runBytes = 0;
            // A few frames past the one asked for, so the next steps forward find theirs in the cache. A run from
            // a key frame far back would hold hundreds of pictures (gigabytes at 4K): it keeps only what fits in
            // the cache, dropping the end farther from the playhead as the cache would.
            const auto frame = decoder->frameAt(
                at,
                [&](const DecodedFrame &f, std::optional<qint64> previous) {
                    run.emplace_back(f.timeUs, f.image, previous);
                    runBytes += f.image.sizeInBytes();
                    while (runBytes > budget && run.size() > 1) {
                        const bool backFarther = std::get<qint64>(run.back()) - at > at - std::get<qint64>(run.front());
                        auto &far = backFarther ? run.back() : run.front();
                        runBytes -= std::get<QImage>(far).sizeInBytes();
                        backFarther ? run.pop_back() : run.pop_front();
                    }
                },
                stepsAhead, [this, scrubbing] { return scrubbing && newer; });
            guard.lock();
            if (pathChanged)
                continue; // decoded for a file no longer shown
            for (auto &[time, picture, previous] : run)
                cache.insert(time, std::move(picture), previous);
            if (const auto lastTime = decoder->lastFrameTime())
                cache.setLastFrame(*lastTime);
            if (!frame && scrubbing && newer)
                continue; // given up for the newer request
            if (frame) {
                image = frame->image;
                start = frame->timeUs;
            }
        }
        guard.unlock();
        ready(at, start, image);
        guard.lock();
    }
}

void FrameSource::ready(qint64 requestedUs, qint64 frameUs, const QImage &image)
{
    QMetaObject::invokeMethod(
        this, [this, requestedUs, frameUs, image] { emit frameReady(requestedUs, frameUs, image); },
        Qt::QueuedConnection);
}
