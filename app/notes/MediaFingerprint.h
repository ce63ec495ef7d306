#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// What recognises a media file under another name without reading it whole: its size and the SHA-256 of its
// first and last MiB (the whole file, twice, when it is smaller), by BLAKE2b-256.
struct MediaFingerprint {
    qint64 size = 0;
    QByteArray firstLastHash; // hex

    friend bool operator==(const MediaFingerprint &, const MediaFingerprint &) = default;
};

inline constexpr qint64 fingerprintSpan = 1024 * 1024;

// Reads at most 2 MiB of `media`. Nothing for a file that is not a non-empty regular file or cannot be read
// whole at those places: an empty file names nothing, and a FIFO or device is never waited on.
std::optional<MediaFingerprint> fingerprintMedia(const QString &media);

// The sidecar beside a notes file: whose notes they are (the canonical path, for the reviewer to read) and that
// file's fingerprint when they were last written or opened.
struct FingerprintRecord {
    QString media;
    MediaFingerprint fingerprint;

    friend bool operator==(const FingerprintRecord &, const FingerprintRecord &) = default;
};

QByteArray encodeFingerprintRecord(const FingerprintRecord &record);
// Nothing for anything but a record as encodeFingerprintRecord writes it.
std::optional<FingerprintRecord> decodeFingerprintRecord(const QByteArray &bytes);
