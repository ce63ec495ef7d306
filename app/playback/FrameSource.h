#pragma once

#include "playback/FrameCache.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// The pictures shown while paused, stepping or jumping: our own decoder on one thread of its own, with a cache
// of decoded frames around the playhead. The newest request wins; older ones still waiting are dropped.
class FrameSource final : public QObject {
    Q_OBJECT

public:
    // Decoded frames kept at most (1080p RGB is 8 MB a frame).
    static constexpr qint64 defaultBudget = 384ll << 20;
    // Frames decoded past each one asked for.
    static constexpr int stepsAhead = 12;

    explicit FrameSource(qint64 budgetBytes = defaultBudget, QObject *parent = nullptr);
    ~FrameSource() override;

    // Decodes `path`'s picture from now on, and counts its frames (framesCounted); an empty path closes it.
    void open(const QString &path);
    // Asks for the frame on screen at `timeUs`; frameReady follows, on this object's thread. While `scrubbing`,
    // a frame not at hand comes first as the key frame before it (frameReady names that frame), then exactly,
    // unless a newer request came meanwhile.
    void request(qint64 timeUs, bool scrubbing = false);
    // The bytes the cache holds now.
    qint64 cachedBytes() const;

signals:
    // `requested`: the time asked for; `frame`: the start of the frame shown then. An empty image when the
    // file could not be decoded there.
    void frameReady(qint64 requestedUs, qint64 frameUs, const QImage &image);
    // Every frame's start in `path` (µs from the first), once read; not sent when they cannot be read.
    void framesCounted(const QString &path, const std::vector<qint64> &startsUs);

private:
    void run();
    void ready(qint64 requestedUs, qint64 frameUs, const QImage &image);
    void stopCounting();

    mutable std::mutex lock; // guards everything below
    std::condition_variable wake;
    QString path;
    bool pathChanged = false;
    std::optional<qint64> wanted;
    bool wantedScrubbing = false;
    std::atomic<bool> newer{false}; // a request waits: the decoding under way may stop
    bool stopping = false;
    FrameCache cache;
    std::thread worker; // last but the counter: it starts once the fields above exist
    // Reading every packet of a long file takes a while, so it runs beside the decoder.
    std::atomic<bool> countingStopped{false};
    std::thread counter;
};
