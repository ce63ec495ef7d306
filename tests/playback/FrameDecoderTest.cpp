// Our own decoder read back through the frames' own numbers, and the cache of decoded frames from tables.
#include "playback/FrameCache.h"
#include "playback/FrameDecoder.h"
#include "shell/FrameReader.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <set>

TEST(FrameDecoder, EveryTimeGivesTheFrameOnScreenThenWithKeyFramesFarApart)
{
    struct Case {
        const char *clip;
        int fps;
        int frames;
    };
    for (const Case &c : {Case{"frames/frames-25fps.mkv", 25, 200}, Case{"frames/frames-bframes.mp4", 25, 200},
                          Case{"frames/frames-60fps.mkv", 60, 480}}) {
        OV_REQUIRE_MEDIA(clip, testsupport::testMedia(c.clip));
        const auto decoder = FrameDecoder::open(clip);
        ASSERT_TRUE(decoder) << c.clip;
        // Matroska keeps whole milliseconds: a frame starts at its time rounded to one.
        const auto startOf = [&](int n) { return qint64(std::llround(n * 1000.0 / c.fps)) * 1000; };
        // Out of order on purpose: backwards, across key frames, inside frames, past the end.
        for (const int n : {0, 1, 37, 36, 59, 60, 61, 12, 118, c.frames - 1, 3, 0}) {
            for (const qint64 into : {qint64(0), qint64(1'000'000 / c.fps / 2)}) {
                const auto frame = decoder->frameAt(startOf(n) + into);
                ASSERT_TRUE(frame) << c.clip << " #" << n;
                EXPECT_EQ(frame->timeUs, startOf(n)) << c.clip << " #" << n;
                EXPECT_EQ(numberedclip::frameIndex(frame->image), n) << c.clip << " at " << startOf(n) + into << " µs";
            }
        }
        const auto end = decoder->frameAt(startOf(c.frames + 50));
        ASSERT_TRUE(end);
        EXPECT_EQ(numberedclip::frameIndex(end->image), c.frames - 1) << c.clip << ": past the end, the last frame";
        EXPECT_EQ(decoder->lastFrameTime(), startOf(c.frames - 1));
    }
}

TEST(FrameDecoder, HandsOverTheWholeRunItDecodedInOrder)
{
    OV_REQUIRE_MEDIA(clip, testsupport::testMedia("frames/frames-bframes.mp4"));
    const auto decoder = FrameDecoder::open(clip);
    ASSERT_TRUE(decoder);
    std::vector<std::pair<qint64, std::optional<qint64>>> run;
    const auto shown = decoder->frameAt(1'000'000, [&](const DecodedFrame &f, std::optional<qint64> previous) {
        run.emplace_back(f.timeUs, previous);
        EXPECT_EQ(numberedclip::frameIndex(f.image), int(f.timeUs / 40'000));
    });
    ASSERT_TRUE(shown);
    ASSERT_GE(run.size(), 26u) << "from the key frame at 0 through frame 25, and the one after that settles it";
    EXPECT_EQ(run.front(), std::pair(qint64(0), std::optional<qint64>()));
    for (std::size_t i = 1; i < run.size(); ++i)
        EXPECT_EQ(run[i].second, run[i - 1].first) << "each names the one before it";
}

TEST(FrameDecoder, StepsOnFromItsLastRunAndDecodesAheadWhenAsked)
{
    OV_REQUIRE_MEDIA(clip, testsupport::testMedia("frames/frames-bframes.mp4"));
    const auto decoder = FrameDecoder::open(clip);
    ASSERT_TRUE(decoder);
    std::vector<qint64> run;
    const auto note = [&](const DecodedFrame &f, std::optional<qint64>) { run.push_back(f.timeUs); };
    ASSERT_TRUE(decoder->frameAt(2'000'000, note, 4)); // frame 50: from the key frame at 0 (60 apart)
    EXPECT_EQ(run.front(), 0);
    EXPECT_EQ(run.back(), 2'200'000) << "four frames past the one asked for, and the one that settled it";
    run.clear();
    const auto next = decoder->frameAt(2'240'000, note); // frame 56, just after: on from the last run
    ASSERT_TRUE(next);
    EXPECT_EQ(numberedclip::frameIndex(next->image), 56);
    EXPECT_EQ(run, (std::vector<qint64>{2'240'000, 2'280'000})) << "no decoding from the key frame again";
    run.clear();
    const auto back = decoder->frameAt(1'000'000, note); // back: from the key frame
    ASSERT_TRUE(back);
    EXPECT_EQ(numberedclip::frameIndex(back->image), 25);
    EXPECT_EQ(run.front(), 0);

    // Scrubbing fast: the key frame before frame 100 (key frames at 0, 60, 120), then on from it.
    const auto key = decoder->keyFrameAt(4'000'000);
    ASSERT_TRUE(key);
    EXPECT_EQ(numberedclip::frameIndex(key->image), 60);
    run.clear();
    ASSERT_TRUE(decoder->frameAt(2'440'000, note)); // frame 61
    EXPECT_EQ(run.front(), 2'440'000) << "on from the key frame, not decoded again";
    // A newer request abandons a run; the next one near it goes on from where it stopped.
    int decoded = 0;
    EXPECT_FALSE(decoder->frameAt(6'500'000, {}, 0, [&] { return ++decoded == 3; })) << "abandoned";
    EXPECT_TRUE(decoder->goesOn(6'500'000));
    const auto after = decoder->frameAt(6'500'000);
    ASSERT_TRUE(after);
    EXPECT_EQ(numberedclip::frameIndex(after->image), 162);
}

TEST(FrameDecoder, ADamagedStretchShowsTheLastGoodFrameBeforeIt)
{
    OV_REQUIRE_MEDIA(clip, testsupport::testMedia("frames/frames-bframes.mp4")); // 200 frames, key frames 60 apart
    QTemporaryDir dir;
    const QString damaged = dir.filePath("damaged.mp4");
    ASSERT_TRUE(QFile::copy(clip, damaged));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Junk over a few packets in the middle of the picture data (the index is at the front), inside the key
    // frames' group at 60.
    QByteArray junk(2000, '\0');
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 7919 + 13) & 0xff);
    ASSERT_TRUE(file.seek(file.size() / 2));
    ASSERT_EQ(file.write(junk), junk.size());
    file.close();

    const auto decoder = FrameDecoder::open(damaged);
    ASSERT_TRUE(decoder);
    int replaced = 0;
    // Forward in steps, then backwards (a seek to the key frame for each).
    for (const int order : {1, -1}) {
        for (int i = 0; i < 200; ++i) {
            const int n = order > 0 ? i : 199 - i;
            const auto frame = decoder->frameAt(n * 40'000 + 20'000);
            ASSERT_TRUE(frame) << "#" << n;
            const int at = int(frame->timeUs / 40'000);
            EXPECT_EQ(numberedclip::frameIndex(frame->image), at) << "#" << n << ": a broken picture was shown";
            if (n < 60 || n >= 120)
                EXPECT_EQ(at, n) << "outside the damaged group, every frame is its own";
            else
                EXPECT_TRUE(at <= n && at >= 60) << "#" << n << " showed #" << at;
            replaced += at != n;
        }
    }
    EXPECT_GT(replaced, 0) << "the junk damaged no frame";
}

TEST(FrameDecoder, WhatHasNoPictureHasNoDecoder)
{
    OV_REQUIRE_MEDIA(cover, testsupport::testMedia("facts/cover.mp3"));
    EXPECT_FALSE(FrameDecoder::open(cover)) << "a cover picture is not a picture stream";
    EXPECT_FALSE(FrameDecoder::open("/nonexistent/clip.mp4"));
}

namespace {
QImage picture(int bytes)
{
    return QImage(bytes / 4, 1, QImage::Format_RGB32); // 4 bytes a pixel
}
} // namespace

TEST(FrameCache, KeepsTheFramesNearestThePlayheadWithinItsBudget)
{
    struct Case {
        const char *what;
        qint64 playhead;
        std::vector<qint64> inserted; // in order, each 100 bytes, each following the one before
        qint64 budget;
        std::set<qint64> kept;
        int maxFrames = FrameCache::defaultMaxFrames;
    };
    const Case cases[] = {
        {"all fit", 0, {0, 40, 80}, 300, {0, 40, 80}},
        {"the far end goes first", 0, {0, 40, 80, 120}, 300, {0, 40, 80}},
        {"around a playhead in the middle", 80, {0, 40, 80, 120, 160}, 300, {40, 80, 120}},
        {"a new frame farther than all others is dropped itself", 0, {0, 40, 80, 120}, 200, {0, 40}},
        {"one frame is always kept", 500, {0}, 50, {0}},
        {"small pictures stop at the count", 80, {0, 40, 80, 120, 160}, 1000, {40, 80, 120}, 3},
    };
    for (const Case &c : cases) {
        FrameCache cache(c.budget, c.maxFrames);
        cache.setPlayhead(c.playhead);
        std::optional<qint64> previous;
        for (const qint64 t : c.inserted) {
            cache.insert(t, picture(100), previous);
            previous = t;
        }
        std::set<qint64> kept;
        for (const qint64 t : c.inserted)
            if (cache.frameAt(t) && cache.stepFrom(t, 0) == t)
                kept.insert(t);
        EXPECT_EQ(kept, c.kept) << c.what;
        EXPECT_LE(cache.bytes(), std::max<qint64>(c.budget, 100)) << c.what;
        EXPECT_EQ(cache.count(), int(c.kept.size())) << c.what;
    }
}

TEST(FrameCache, AnswersOnlyWhatItKnowsAcrossGaps)
{
    FrameCache cache(1 << 20);
    // Two runs: frames 0-2 and, after a jump, 10-11 (40 ms apart), the stream ending at 11.
    for (const auto &[t, previous] : std::vector<std::pair<qint64, std::optional<qint64>>>{
             {0, std::nullopt}, {40, 0}, {80, 40}, {400, std::nullopt}, {440, 400}})
        cache.insert(t, picture(16), previous);
    cache.setLastFrame(440);
    struct Case {
        qint64 at;
        int step;
        std::optional<qint64> lands;
    };
    const Case steps[] = {
        {0, 1, 40}, {40, 1, 80}, {80, 1, std::nullopt} /* frame 3 was never decoded */, {0, -1, 0},
        {400, -1, std::nullopt}, {400, 1, 440}, {440, 1, 440} /* the last frame stays */, {20, 2, 80},
    };
    for (const Case &c : steps)
        EXPECT_EQ(cache.stepFrom(c.at, c.step), c.lands) << c.at << " + " << c.step;
    EXPECT_TRUE(cache.frameAt(60));
    EXPECT_FALSE(cache.frameAt(100)) << "between 80 and 400 nothing is known";
    EXPECT_TRUE(cache.frameAt(420));
    EXPECT_TRUE(cache.frameAt(5000)) << "past the last frame, the last frame";
    cache.clear();
    EXPECT_EQ(cache.bytes(), 0);
    EXPECT_FALSE(cache.frameAt(0));
}
