/*
 * Recognises a media file under another name by its size and a BLAKE2b-256 hash of its first and
 * last fingerprintSpan bytes. It also stores that fingerprint, with the media path, as a compact
 * JSON sidecar record. Decoding accepts only what encoding writes: a non-empty path, a positive
 * size and 64 lowercase hex digits.
 */
#include "notes/MediaFingerprint.h"

#include "common/UniqueFd.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Fills the whole buffer from offset, retrying after EINTR. A read of 0 bytes or an error before
// the buffer is full fails the call.
bool readAt(int fd, QByteArray &buffer, qint64 offset)
{
    qsizetype done = 0;
    while (done < buffer.size()) {
        const ssize_t n = ::pread(fd, buffer.data() + done, size_t(buffer.size() - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false; // an error, or the file shrank while being read
        done += n;
    }
    return true;
}

// The encoder and the decoder share these keys, so the record's field names are defined once.
const QString mediaKey = QStringLiteral("media");
const QString sizeKey = QStringLiteral("size");
const QString hashKey = QStringLiteral("firstLastMiBBlake2b");

} // namespace

std::optional<MediaFingerprint> fingerprintMedia(const QString &media)
{
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const UniqueFd file(::open(QFile::encodeName(media).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat st{};
    if (!file.valid() || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
        return std::nullopt;
    const qint64 size = st.st_size;
    // For a file smaller than the span, size − span is 0. A 300 KiB file is therefore read from
    // offset 0 twice, and the whole file is hashed twice.
    const qint64 span = std::min(size, fingerprintSpan);
    QByteArray buffer(span, Qt::Uninitialized);
    QCryptographicHash hash(QCryptographicHash::Blake2b_256); // a quarter of SHA-256's time here
    for (const qint64 offset : {qint64(0), size - span}) {
        if (!readAt(file.get(), buffer, offset))
            return std::nullopt;
        hash.addData(buffer);
    }
    // toHex of 32 bytes gives 64 lowercase digits, which is exactly what decodeFingerprintRecord
    // checks.
    return MediaFingerprint{size, hash.result().toHex()};
}

QByteArray encodeFingerprintRecord(const FingerprintRecord &record)
{
    const QJsonObject object{{mediaKey, record.media},
                             {sizeKey, record.fingerprint.size},
                             {hashKey, QString::fromLatin1(record.fingerprint.firstLastHash)}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<FingerprintRecord> decodeFingerprintRecord(const QByteArray &bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    const QJsonObject object = document.object();
    const QString media = object.value(mediaKey).toString();
    // A missing or non-integer size gives -1, which the check below rejects.
    const qint64 size = object.value(sizeKey).toInteger(-1);
    const QByteArray hash = object.value(hashKey).toString().toLatin1();
    // Only lowercase digits are accepted, matching what toHex writes; an uppercase record is
    // refused.
    static const QByteArray hexDigits = "0123456789abcdef";
    if (media.isEmpty() || size <= 0 || hash.size() != 64
        || !std::all_of(hash.cbegin(), hash.cend(), [](char c) { return hexDigits.contains(c); }))
        return std::nullopt;
    return FingerprintRecord{media, {size, hash}};
}
