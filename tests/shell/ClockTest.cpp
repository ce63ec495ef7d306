/*
 * Tests formatClock's text for millisecond times, including negative and extreme values, and the
 * About text built from the app's version and the LibVLC version.
 */
#include "shell/AboutText.h"
#include "common/Clock.h"

#include <gtest/gtest.h>

TEST(FormatClock, MinutesBelowAnHourHoursFromThenOn)
{
    // Milliseconds are dropped, not rounded; minutes are unpadded below an hour, hours from an
    // hour on; negatives, down to the smallest qint64, show 0:00.
    const struct {
        qint64 t;
        const char *text;
    } cases[] = {
        {0, "0:00"},          {999, "0:00"},           {59'999, "0:59"},         {61'500, "1:01"},
        {600'000, "10:00"},   {3'599'999, "59:59"},    {3'600'000, "1:00:00"},   {3'661'000, "1:01:01"},
        {36'061'000, "10:01:01"}, {360'000'000, "100:00:00"}, {-1, "0:00"},     {-999, "0:00"},
        {-5'000, "0:00"},     {std::numeric_limits<qint64>::min(), "0:00"},
        {std::numeric_limits<qint64>::max(), "2562047788015:12:55"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatClock(c.t), QString(c.text)) << c.t;
}

TEST(AboutText, NamesBothVersionsOrThreeForLibVLC)
{
    const QString tail = " by VideoLAN. Effects use FFmpeg and Xiph RNNoise. Speech analysis uses whisper.cpp and "
                         "Whisper model weights. See the notices included with this build.";
    EXPECT_EQ(aboutText("1.2.3", "3.0.24 Vetinari"),
              "Version 1.2.3, development preview. Playback uses LibVLC 3.0.24 Vetinari" + tail);
    // A null or empty LibVLC version leaves only the "3" of LibVLC 3.
    EXPECT_EQ(aboutText("1.2.3", nullptr), "Version 1.2.3, development preview. Playback uses LibVLC 3" + tail);
    EXPECT_EQ(aboutText("1.2.3", ""), "Version 1.2.3, development preview. Playback uses LibVLC 3" + tail);
}
