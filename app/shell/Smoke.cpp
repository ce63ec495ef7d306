/*
 * Ends the unattended playback check once its verdict is due. It stops the player, then hands the
 * verdict line and status to the end callback, or prints the line and exits the process at once.
 */
#include "shell/Viewer.h"

#include <cstdio>
#include <cstdlib>

void Viewer::checkSmokeVerdict()
{
    if (!smoke.verdictDue())
        return;
    stopAndDetach();
    const bool passed = smoke.passed();
    const QString line = passed ? QStringLiteral("LibVLC video playback passed")
                                : QStringLiteral("LibVLC video playback timed out");
    const int status = passed ? 0 : 1;
    if (smoke.end) {
        smoke.end(line, status);
        return;
    }
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
    std::_Exit(status); // at once: the ordinary termination clean-up does not run
}
