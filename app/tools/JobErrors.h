#pragma once

#include "common/ReviewError.h"

#include <QString>
#include <exception>

// Thrown by job work that stops because the job was cancelled.
struct CancellationError {};

// How a job's work failed, as the status line shows it.
struct JobFailure {
    bool cancelled = false;
    QString message; // empty when cancelled
};

// Maps a caught failure to its text: CancellationError, then failureText with the effect engine's fallback.
JobFailure describeFailure(std::exception_ptr failure);

// The status when a render or export ran out of room on its disk.
inline const QString notEnoughSpaceMessage = QStringLiteral("There is not enough free space on the disk to finish this.");

// Whether `failure` (of a program writing into `directory`, or of a file operation there) came from a full disk
// or quota: ENOSPC or EDQUOT, the program's own last line naming either, or the file system of `directory`
// being (nearly) full afterwards, which is what a tool's bare failure means when it stopped for lack of space.
bool failedForLackOfSpace(std::exception_ptr failure, const QString &directory);
