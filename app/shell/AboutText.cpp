/*
 * Composes the About box's text from the program's version and the player library's version.
 */
#include "shell/AboutText.h"

QString aboutText(const QString &version, const char *playerVersion)
{
    // A null or empty version text falls back to a fixed default.
    const QString player = playerVersion && *playerVersion ? QString::fromUtf8(playerVersion) : QStringLiteral("3");
    return QStringLiteral("Version ") + version + QStringLiteral(", development preview. Playback uses LibVLC ") + player
           + QStringLiteral(" by VideoLAN. Effects use FFmpeg and Xiph RNNoise. Speech analysis uses whisper.cpp "
                            "and Whisper model weights. See the notices included with this build.");
}
