#pragma once

#include <QString>

// The status when Go to Time could not read the answer, with and without a frame rate.
inline const QString timecodeNotUnderstoodMessage =
    QStringLiteral("Enter a timecode (HH:MM:SS:FF), a frame number (#120) or seconds (75.5) within the media.");
inline const QString timeNotUnderstoodMessage = QStringLiteral("Enter a time (M:SS.mmm) or seconds (75.5) within the media.");
