#pragma once

#include "common/ReviewError.h"
#include "notes/ReviewNote.h"

#include <QString>
#include <functional>
#include <optional>
#include <sys/types.h>

// What identifies one version of a notes file on disk: a rename-replace gives a new inode, a rewrite in place a
// new time or size. All zero when the file does not exist.
struct NotesFileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNs = 0;

    friend bool operator==(const NotesFileStamp &, const NotesFileStamp &) = default;
};

// The file's contents after a locked change, and the stamp of the file as written.
struct StoredNotes {
    ReviewNotes notes;
    NotesFileStamp stamp;
};

// Notes copied from the notes file of the same media under another path.
struct FoundNotes {
    QString earlierMedia; // the canonical path they were kept under
    StoredNotes stored;
};

// Keeps each media file's notes in a JSON file of its own under `root`, named by the SHA-256 of the media
// file's canonical path. No index, no cache: every load reads the whole file, every save rewrites it whole.
// Writers in any process take an advisory lock on `root` itself (the notes file is replaced by rename, so it
// cannot carry the lock). Beside each notes file, "<same name>.fingerprint" records the media's fingerprint, so
// the notes can be found again when the media moves; the notes file itself stays as older releases read it.
// Writing the fingerprint is best effort: a failure there never fails a save.
struct ReviewStore {
    QString root;

    // The notes file of `media` (resolving symbolic links on disk).
    QString noteFile(const QString &media) const;
    // The media's notes, sorted; an absent file is an empty list. Throws ReviewError (invalid content or time)
    // or std::system_error (the file cannot be read).
    ReviewNotes load(const QString &media) const;
    // Writes `notes` (already sorted) as the media's notes file, creating `root` with 0700 directories: every
    // write checked, the file synced, renamed over the old one, the directory synced. Throws std::system_error;
    // on any failure the earlier file stays byte for byte.
    void save(const ReviewNotes &notes, const QString &media) const;
    // Under the lock: reads the file's current notes, applies `change` and writes its result (sorted) as save
    // does. Whatever `change` throws is passed on and nothing is written; so is a load failure.
    StoredNotes update(const QString &media, const std::function<ReviewNotes(ReviewNotes)> &change) const;
    // The notes file's current stamp.
    NotesFileStamp stamp(const QString &media) const;

    // The fingerprint sidecar of `media`'s notes file.
    QString fingerprintFile(const QString &media) const;
    // Brings the sidecar up to date when `media` has a notes file (one from an older release gains it here).
    void recordFingerprint(const QString &media) const;
    // When `media` has no notes file: copies the non-empty notes of a file with the same fingerprint under
    // another path (the latest written, when several) to be `media`'s own, with a sidecar of their own, and
    // returns them. Two paths never share a notes file. Nothing is written when nothing matches. Throws
    // std::system_error when the copy cannot be written.
    std::optional<FoundNotes> adoptNotesOfSameMedia(const QString &media) const;
};

// The largest time a stored note may have: 10 x 2^31-1 ms.
inline constexpr qint64 maxNoteTime = 21474836470;

// The canonical path's bytes: absolute, symbolic links resolved, no "." or "..", no trailing separator.
QByteArray canonicalMediaPath(const QString &media);
