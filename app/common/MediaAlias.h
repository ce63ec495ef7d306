#pragma once

#include <QByteArray>
#include <QString>

// File names are bytes, and a QString holds them only when they are UTF-8. A media path that is not stays
// reachable through a descriptor opened on it (O_PATH) and named /proc/<pid>/fd/<n>: the player, FFmpeg and
// realpath(3) all follow that name to the file itself, so such a file plays, exports and keeps notes of its own.

// `path` as the application carries it: itself when it is UTF-8, otherwise its alias (or, when the file cannot
// be opened, its lossy text, which then fails as any missing file does). Relative paths are taken from the
// working directory.
QString mediaPathFromBytes(const QByteArray &path);
// The file name to show for `path`: an alias shows its own file's name, with U+FFFD for bytes that are no UTF-8.
QString mediaDisplayName(const QString &path);
