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
