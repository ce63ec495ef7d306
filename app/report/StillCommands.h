#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The widest still a report shows, in pixels; narrower pictures keep their size.
inline constexpr int stillWidth = 640;

// FFmpeg: the frame at `time` (ms) of the first picture stream of `media` as one JPEG at `output`, scaled down
// to at most stillWidth wide. Past the end of the picture FFmpeg writes nothing and still succeeds.
QStringList stillArguments(qint64 time, const QString &media, const QString &output);
