#pragma once

#include "common/ReviewError.h"
#include "tools/FileJob.h"

#include <QString>

// The file operations of rendered file jobs. Any thread; no state.

// Makes parent/".ostrivan-<UUID>" with owner-only permissions (no missing parents); throws std::system_error.
// Holds a lock on a file inside it until removeItemQuietly removes it, marking it as owned by this process.
QString makeScratchDirectory(const QString &parent);
// Removes the ".ostrivan-" directories in `directory` that no running process owns (left by a crash or a
// kill); returns how many. Run at start on the temporary directory.
int removeStaleScratchDirectories(const QString &directory);
// Renames in one step that refuses an existing destination; throws ReviewError when it exists, otherwise
// std::system_error. No copying fallback.
void moveWithoutReplacing(const QString &source, const QString &destination);
// Deletes a file or a whole tree (symbolic links are removed, not followed); errors are ignored.
void removeItemQuietly(const QString &path);

// The three above, for renderFile.
ScratchFiles systemScratchFiles();
