/*
 * Builds the Open panel's two filters: every listed extension becomes a "*.ext" pattern, and the
 * patterns are joined by spaces inside one "Video and audio files (…)" entry, followed by "All
 * files (*)".
 */
#include "shell/MediaFilter.h"

QStringList mediaNameFilters()
{
    static const char *const extensions[] = {"mp4", "m4v", "mov", "mkv", "webm", "avi", "mxf", "mpg", "mpeg", "ts",
                                             "mts", "m2ts", "wmv", "flv", "ogv", "3gp", "wav", "mp3", "m4a", "aac",
                                             "flac", "ogg", "oga", "opus", "aif", "aiff", "wma"};
    QStringList patterns;
    for (const char *extension : extensions)
        patterns << QStringLiteral("*.") + QLatin1String(extension);
    return {QStringLiteral("Video and audio files (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'),
            QStringLiteral("All files (*)")};
}
