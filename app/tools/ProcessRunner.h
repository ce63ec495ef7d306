#pragma once

#include "tools/JobErrors.h"
#include "tools/RenderJob.h"

#include <QString>
#include <QStringList>
#include <chrono>

// Runs one program to completion on the calling (background) thread: no shell, standard output discarded,
// standard error into `log` (emptied first). Returns on exit status 0; otherwise throws CancellationError
// when the job was cancelled, ReviewError with the log's last non-empty line (or the fallback text) when the
// program failed, or std::system_error when the log or the program could not be used. Never call it on the
// main thread: it blocks until the child exits.
void runTool(const QString &executable, const QStringList &arguments, const QString &log, RenderJob &job);

// How long a cancelled program and everything it started get after SIGTERM before SIGKILL.
inline constexpr std::chrono::milliseconds terminateGrace{2500};

// Marks the job cancelled and sends SIGTERM to the running child's process group, if any; the runner sends
// SIGKILL once terminateGrace has passed. Safe from any thread.
void cancelRenderJob(RenderJob &job);
