#pragma once

#include <QString>
#include <optional>

// Where reopening a media file of `lengthMs` (0 when not known) resumes after the reviewer left it at `leftAtMs`:
// nothing at its start, and nothing near its end (the last 5 s, or past 95 %), which plays again from the start.
std::optional<qint64> resumePoint(qint64 leftAtMs, qint64 lengthMs);

// The point kept for the file at `path`, by its canonical path, among the most recently left files.
std::optional<qint64> storedResumePoint(const QString &path);
// Keeps `point` for `path` as the most recent one, or forgets the file's point when there is none.
void storeResumePoint(const QString &path, std::optional<qint64> point);
void forgetResumePoints();

// How many files keep a point; the least recently left goes first.
inline constexpr int keptResumePoints = 200;
