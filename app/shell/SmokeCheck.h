#pragma once

#include <QString>
#include <functional>
#include <optional>

// The unattended playback check: counts ticks that saw a playing video frame and decides once enough did,
// or once too many ticks passed without.
struct SmokeCheck {
    std::optional<QString> url; // the file under check; none when no check runs
    int frames = 0;
    int ticks = 0;
    // Ends the check with its verdict line and exit status. Tests replace it to watch the verdict.
    std::function<void(const QString &line, int status)> end;

    static constexpr int framesNeeded = 3;
    static constexpr int tickLimit = 35;

    void sawTick(bool playingFrame)
    {
        if (url && playingFrame)
            ++frames;
    }
    // Counts a verdict tick; true when the verdict is due.
    bool verdictDue()
    {
        if (!url)
            return false;
        ++ticks;
        return frames >= framesNeeded || ticks >= tickLimit;
    }
    bool passed() const { return frames >= framesNeeded; }
};
