#pragma once

#include <QList>
#include <QString>
#include <QUuid>
#include <QtGlobal>
#include <algorithm>
#include <optional>

// One time-stamped note. `time` is media time in milliseconds; a range note also has its `end` (the start of
// its last frame, never before `time`).
struct ReviewNote {
    QUuid id;
    qint64 time = 0;
    QString text;
    std::optional<qint64> end{};
    bool done = false; // ticked off
    QString author{};  // empty when not known

    friend bool operator==(const ReviewNote &, const ReviewNote &) = default;
};

using ReviewNotes = QList<ReviewNote>;

// Ascending time; notes with equal times keep their order.
inline void sortNotes(ReviewNotes &notes)
{
    std::stable_sort(notes.begin(), notes.end(),
                     [](const ReviewNote &a, const ReviewNote &b) { return a.time < b.time; });
}
