// The container's facts, read back from clips FFmpeg made with them.
#include "playback/MediaFacts.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(MediaFacts, StartTimecodeVideoRateAndLengthFromTheContainer)
{
    struct Case {
        const char *clip;
        bool video;
        std::optional<EditRate> rate;
        QString firstLabel; // what the first frame is called
        qint64 minMs;       // the length, within a frame or so of the recipe's
        qint64 maxMs;
    };
    const EditRate pal{25, 1};
    // 30000/1001 is the NTSC rate of about 29.97 fps. The drop.mov label uses ';' before the
    // frames, the usual mark of drop-frame timecode.
    const EditRate ntsc{30000, 1001};
    const Case cases[] = {
        {"facts/timecode.mov", true, pal, "01:00:00:00", 990, 1050},
        {"facts/timecode.mp4", true, pal, "10:20:30:12", 990, 1050},
        {"facts/drop.mov", true, ntsc, "00:59:59;28", 990, 1050},
        {"facts/plain.mkv", true, pal, "00:00:00:00", 990, 1050},
        {"facts/one-frame.mp4", true, pal, "00:00:00:00", 30, 50},
        {"facts/cover.mp3", false, std::nullopt, "", 1950, 2100},
    };
    // Each case needs its clip; OV_REQUIRE_MEDIA decides what happens when the clip is absent.
    for (const Case &c : cases) {
        OV_REQUIRE_MEDIA(path, testsupport::testMedia(c.clip));
        const auto facts = readMediaFacts(path);
        ASSERT_TRUE(facts) << c.clip;
        EXPECT_EQ(facts->hasVideo, c.video) << c.clip;
        EXPECT_EQ(facts->frameRate, c.rate) << c.clip;
        EXPECT_GE(facts->durationMs, c.minMs) << c.clip;
        EXPECT_LE(facts->durationMs, c.maxMs) << c.clip;
        // The audio-only case has no rate, so there are no frames to label.
        if (c.rate) {
            EXPECT_EQ(frameLabel(0, *c.rate, facts->timecode), c.firstLabel) << c.clip;
        }
    }
}

TEST(MediaFacts, WhatIsNoMediaHasNoFacts)
{
    QTemporaryDir dir;
    const QString junk = dir.filePath("junk.mp4");
    // 4096 bytes of 0x7f behind an .mp4 name: the name alone must not make the file read as media.
    ASSERT_TRUE(testsupport::writeAll(junk, QByteArray(4096, '\x7f')));
    EXPECT_FALSE(readMediaFacts(junk));
    // A file that does not exist also gives no facts, rather than an error.
    EXPECT_FALSE(readMediaFacts(dir.filePath("missing.mp4")));
}
