// A file's own timecode: labels of frames from its start, drop-frame at 29.97 and 59.94, and back.
#include "common/FrameClock.h"
#include "common/SourceTimecode.h"

#include <gtest/gtest.h>

namespace {
constexpr EditRate pal{25, 1};
constexpr EditRate ntsc{30000, 1001};
constexpr EditRate ntsc60{60000, 1001};
constexpr EditRate film{24000, 1001};
} // namespace

// Each case labels a frame counted from the file's tag, then types that label back with colons
// only and expects the same frame.
TEST(SourceTimecode, FramesAndLabelsGoBothWays)
{
    struct Case {
        EditRate rate;
        const char *start; // the file's tag
        qint64 frame;      // a media frame
        const char *label; // its label
    };
    // Worked drop-frame numbers at 29.97: ten minutes hold 18000 labels, nine of those minutes
    // drop two each, so label 00:10:00;00 is frame 18000 - 18 = 17982; at 59.94 four labels drop
    // per minute, so frame 3600 reads ;04.
    const Case cases[] = {
        {pal, "00:00:00:00", 0, "00:00:00:00"},
        {pal, "01:00:00:00", 0, "01:00:00:00"},
        {pal, "01:00:00:00", 125, "01:00:05:00"},
        {pal, "23:59:59:24", 1, "24:00:00:00"}, // hours run on
        {ntsc, "00:00:00;00", 1799, "00:00:59;29"},
        {ntsc, "00:00:00;00", 1800, "00:01:00;02"}, // ;00 and ;01 skipped
        {ntsc, "00:00:00;00", 17982, "00:10:00;00"}, // but not at each tenth minute
        {ntsc, "00:59:59;28", 2, "01:00:00;00"},
        {ntsc, "00:59:59:28", 2, "01:00:00:00"}, // a tag with ":" counts non-drop
        {ntsc60, "00:00:00;00", 3600, "00:01:00;04"},
        {film, "00:00:00;00", 24, "00:00:01:00"}, // no drop-frame at 23.976, whatever the tag says
    };
    for (const Case &c : cases) {
        const auto source = parseSourceTimecode(c.start, c.rate);
        ASSERT_TRUE(source) << c.start;
        const QString label = frameLabel(c.frame, c.rate, *source);
        EXPECT_EQ(label, c.label) << c.start << " + " << c.frame;
        // Typing loses the ';', so drop-frame counting must come from the source and not from the
        // typed separator.
        const auto typed = parseTimecode(QString(c.label).replace(';', ':'));
        ASSERT_TRUE(typed) << c.label;
        EXPECT_EQ(frameOfLabel(*typed, c.rate, *source), c.frame) << c.label;
    }
}

TEST(SourceTimecode, LabelsThatDoNotExistNameNoFrame)
{
    const SourceTimecode drop{0, true};
    // countOfLabel gives -1 for a label that drop-frame skips; the fields read hours, minutes,
    // seconds, frames.
    EXPECT_EQ(countOfLabel({0, 1, 0, 0}, ntsc, true), -1) << "skipped by drop-frame";
    EXPECT_EQ(countOfLabel({0, 1, 0, 1}, ntsc, true), -1);
    EXPECT_EQ(countOfLabel({0, 10, 0, 0}, ntsc, true), 17982) << "each tenth minute keeps it";
    EXPECT_FALSE(frameOfLabel({0, 1, 0, 1}, ntsc, drop));
    // 90000 frames at 25 fps is one hour, so 00:59:59:00 lies before a source starting at
    // 01:00:00:00.
    EXPECT_FALSE(frameOfLabel({0, 59, 59, 0}, pal, SourceTimecode{90000, false})) << "before the first frame";
    EXPECT_FALSE(parseSourceTimecode("00:01:00;01", ntsc));
    EXPECT_FALSE(parseSourceTimecode("25:00", pal));
    // Frame 25 does not exist at 25 fps, where frames run 0 to 24.
    EXPECT_FALSE(parseSourceTimecode("00:00:00:25", pal));
}

TEST(SourceTimecode, TheTransportLabelAndGoToTimeUseIt)
{
    const auto source = parseSourceTimecode("01:00:00:00", pal);
    ASSERT_TRUE(source);
    // 5000 ms at 25 fps is frame 125, five seconds past the 01:00:00:00 start.
    EXPECT_EQ(transportTimecode(5000, pal, *source), "01:00:05:00 · #125");
    EXPECT_EQ(parseGoToTime("01:00:05:00", pal, 10000, *source), 5000);
    EXPECT_FALSE(parseGoToTime("00:00:05:00", pal, 10000, *source)) << "before the file's first frame";
    EXPECT_EQ(parseGoToTime("#125", pal, 10000, *source), 5000) << "frame numbers count from the first frame";
    const auto drop = parseSourceTimecode("00:00:00;00", ntsc);
    ASSERT_TRUE(drop);
    // 60100 ms at 30000/1001 fps is 1801.2 frames, so frame 1801, one past ;02 at frame 1800.
    EXPECT_EQ(transportTimecode(60100, ntsc, *drop), "00:01:00;03 · #1801");
    // Frame 1800 starts at 1800 × 1001 / 30 = 60060 ms.
    EXPECT_EQ(parseGoToTime("00:01:00;02", ntsc, 100000, *drop), 60060);
}

TEST(SourceTimecode, AnExportAtAnotherRateKeepsTheStartLabel)
{
    struct Case {
        const char *start;
        EditRate from;
        EditRate to;
        const char *label; // of the first frame at `to`
    };
    // Frames within the second scale by the rate ratio: the 12th of 25 becomes 12 × 24 / 25 =
    // 11.52, shown as 11; at double rate ;28 becomes ;56.
    const Case cases[] = {
        {"01:00:00:00", pal, {24, 1}, "01:00:00:00"},
        {"10:20:30:12", pal, {24, 1}, "10:20:30:11"}, // frames scaled to the shorter second
        {"00:00:59;28", ntsc, ntsc60, "00:00:59;56"},
        {"00:01:00;02", ntsc, {30, 1}, "00:01:00:02"}, // drop-frame only where the rate has it
        {"00:01:00;02", ntsc, ntsc, "00:01:00;02"},
    };
    for (const Case &c : cases) {
        const auto source = parseSourceTimecode(c.start, c.from);
        ASSERT_TRUE(source) << c.start;
        EXPECT_EQ(frameLabel(0, c.to, sourceTimecodeAt(*source, c.from, c.to)), c.label) << c.start;
    }
}
