/*
 * Builds the FFmpeg command line that grabs one scaled JPEG still from a media file at a given
 * time.
 */
#include "report/StillCommands.h"

#include "common/TimeForms.h"
#include "tools/FFmpegArguments.h"

// -n refuses to overwrite an existing output. The scale keeps the width at most stillWidth and the
// height even, with the aspect kept: 1920x1080 becomes 640x360, and a 480-wide picture stays as it
// is.
QStringList stillArguments(qint64 time, const QString &media, const QString &output)
{
    // Picture formats only, as for clips.
    return ffmpegQuietHead() << QStringLiteral("-n") << ffmpegLocalInput(videoDemuxers)
                             << QStringList{QStringLiteral("-ss"), formatSeconds(time), QStringLiteral("-i"), media,
                                            QStringLiteral("-map"), QStringLiteral("0:V:0"), QStringLiteral("-frames:v"),
                                            QStringLiteral("1"), QStringLiteral("-vf"),
                                            QStringLiteral("scale='min(%1,iw)':-2").arg(stillWidth),
                                            QStringLiteral("-f"), QStringLiteral("image2"), QStringLiteral("-update"),
                                            QStringLiteral("1"), QStringLiteral("-c:v"), QStringLiteral("mjpeg"),
                                            QStringLiteral("-q:v"), QStringLiteral("3"), output};
}
