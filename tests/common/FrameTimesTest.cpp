#include "common/FrameClock.h"
#include "common/FrameTimes.h"

#include <gtest/gtest.h>

namespace {
const EditRate thirty{30, 1};

// 30 fps for 4 s, then 15 fps: 240 frames in 12 s, as phones write when the light falls.
std::vector<qint64> slowingStarts()
{
    std::vector<qint64> starts;
    for (qint64 n = 0; n < 240; ++n)
        starts.push_back((n < 120 ? n : 120 + (n - 120) * 2) * 1'000'000 / 30);
    return starts;
}
} // namespace

TEST(FrameTimes, SteadyStartsKeepTheRateAndCountTheFrames)
{
    // Container rounding (milliseconds in Matroska) and out-of-order presentation stay steady.
    std::vector<qint64> starts;
    for (qint64 n = 0; n < 300; ++n)
        starts.push_back((n * 1000 * 1001 / 30000) * 1000);
    std::swap(starts[3], starts[4]);
    const FrameTimes times = FrameTimes::fromStarts(EditRate{30000, 1001}, starts);
    EXPECT_FALSE(times.varies());
    EXPECT_EQ(times.count(), 300);
    EXPECT_EQ(times.last(60'000), 299) << "the count, not the length, names the last frame";
    EXPECT_EQ(FrameTimes(thirty).last(1000), 29);
}

TEST(FrameTimes, VaryingStartsNumberTheFrames)
{
    const FrameTimes times = FrameTimes::fromStarts(thirty, slowingStarts());
    ASSERT_TRUE(times.varies());
    const struct {
        qint64 ms;
        qint64 frame;
    } rows[] = {{-5, 0}, {0, 0}, {33, 1}, {3999, 119}, {4000, 120}, {4065, 120}, {4066, 121}, {8000, 180}, {11933, 239}, {20000, 239}};
    for (const auto &row : rows) {
        EXPECT_EQ(times.frameAt(row.ms), row.frame) << row.ms << " ms";
        EXPECT_EQ(times.frameAt(times.startMs(row.frame)), row.frame) << "a frame's start names it";
    }
    EXPECT_EQ(times.last(0), 239);
    for (qint64 frame = 0; frame < 240; ++frame)
        EXPECT_EQ(times.frameAt(times.insideUs(frame) / 1000), frame);
    // The label counts frames while its timecode follows the clock; "#N" goes to the frame counted.
    EXPECT_EQ(transportTimecode(8000, times), "00:00:08:00 · #180");
    EXPECT_EQ(parseGoToTime("#180", times, 12000), 8000);
    EXPECT_FALSE(parseGoToTime("#240", times, 20000)) << "past the last frame counted";
}
