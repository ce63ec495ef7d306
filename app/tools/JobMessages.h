#pragma once

#include <QString>

// What the job and the export writer put on the status line.
inline const QString cancellingStatus = QStringLiteral("Cancelling…");
inline const QString jobCancelledMessage = QStringLiteral("Job cancelled.");
inline const QString exportFailedMessage = QStringLiteral("Could not export. Choose a new filename and try again.");
inline const QString nameTakenMessage = QStringLiteral("A file with this name already exists. Choose a new name.");
