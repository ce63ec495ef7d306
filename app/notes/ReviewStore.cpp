#include "notes/ReviewStore.h"

#include "common/SystemError.h"
#include "notes/MediaFingerprint.h"
#include "notes/NotesCodec.h"
#include "common/UniqueFd.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace {

// Creates `path` and any missing parents, each new one with mode 0700; existing ones are left alone.
void makeOwnerOnlyPath(const QByteArray &path)
{
    struct stat st{};
    if (::stat(path.constData(), &st) == 0) {
        if (!S_ISDIR(st.st_mode))
            throwSystemError(ENOTDIR);
        return;
    }
    const int slash = path.lastIndexOf('/');
    if (slash > 0)
        makeOwnerOnlyPath(path.left(slash));
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        throwSystemError(errno);
}

// A save killed half-way leaves its temporary file ("<name>.XXXXXX") behind; the next save of the same notes
// file clears it, so leftovers never pile up.
void removeStaleTemporaries(const QString &target)
{
    const QFileInfo info(target);
    QDir dir = info.dir();
    const QStringList stale =
        dir.entryList({info.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : stale)
        dir.remove(name);
}

} // namespace

QByteArray canonicalMediaPath(const QString &media)
{
    const QByteArray absolute = QFile::encodeName(QDir::isAbsolutePath(media) ? media : QDir::current().absoluteFilePath(media));
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(absolute.constData(), nullptr), &std::free);
    if (resolved)
        return QByteArray(resolved.get());
    // A file that is gone still has a name: tidy it without touching the disk.
    return QFile::encodeName(QDir::cleanPath(QFile::decodeName(absolute)));
}

QString ReviewStore::noteFile(const QString &media) const
{
    const QByteArray digest = QCryptographicHash::hash(canonicalMediaPath(media), QCryptographicHash::Sha256);
    return QDir(root).filePath(QString::fromLatin1(digest.toHex()) + QStringLiteral(".json"));
}

namespace {

struct NotesFileContents {
    QByteArray bytes;
    ReviewNotes notes; // sorted
};

// The notes file at `path`, checked; nothing when there is none. Throws as ReviewStore::load does.
std::optional<NotesFileContents> readNotesFile(const QString &path)
{
    QFile file(path);
    struct stat st{};
    if (::stat(QFile::encodeName(file.fileName()).constData(), &st) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throwSystemError(errno);
    }
    if (S_ISDIR(st.st_mode))
        throwSystemError(EISDIR);
    if (!file.open(QIODevice::ReadOnly))
        throwSystemError(errno);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throwSystemError(errno);
    ReviewNotes notes = decodeNotes(bytes);
    for (const ReviewNote &note : notes) {
        if (note.time < 0 || note.time > maxNoteTime)
            throw ReviewError{QStringLiteral("A saved note has an invalid time.")};
    }
    sortNotes(notes);
    return NotesFileContents{std::move(bytes), std::move(notes)};
}

} // namespace

ReviewNotes ReviewStore::load(const QString &media) const
{
    std::optional<NotesFileContents> contents = readNotesFile(noteFile(media));
    return contents ? std::move(contents->notes) : ReviewNotes{};
}

namespace {

// Holds the store's advisory lock (flock on the notes directory) for as long as it lives.
class StoreLock {
public:
    explicit StoreLock(const QString &root)
        : directory(::open(QFile::encodeName(QDir::cleanPath(root)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (!directory.valid())
            throwSystemError(errno);
        while (::flock(directory.get(), LOCK_EX) != 0) {
            if (errno != EINTR)
                throwSystemError(errno);
        }
    }
    int fd() const { return directory.get(); }

private:
    UniqueFd directory; // closing it drops the lock
};

void writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwSystemError(errno);
        }
        data += n;
        left -= n;
    }
}

// Removes the temporary file unless it was renamed into place.
class TemporaryName {
public:
    TemporaryName(int directory, QByteArray name) : directory(directory), name(std::move(name)) {}
    TemporaryName(const TemporaryName &) = delete;
    TemporaryName &operator=(const TemporaryName &) = delete;
    ~TemporaryName()
    {
        if (!renamed)
            ::unlinkat(directory, name.constData(), 0);
    }
    const char *get() const { return name.constData(); }
    void markRenamed() { renamed = true; }

private:
    int directory;
    QByteArray name;
    bool renamed = false;
};

NotesFileStamp stampOf(const struct stat &st)
{
    return {st.st_dev, st.st_ino, st.st_size, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Hand-written rather than QSaveFile: every step's errno must reach the reviewer, and the directory must be
// synced after the rename. Called with the store's lock held; `directory` is the locked notes directory.
NotesFileStamp writeDurably(int directory, const QString &target, const QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(QFileInfo(target).fileName());
    UniqueFd file;
    QByteArray temporary;
    for (int attempt = 0; !file.valid(); ++attempt) {
        // "<name>.XXXXXX", the pattern removeStaleTemporaries clears; created with the umask's permissions.
        static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        temporary = name + '.';
        for (int i = 0; i < 6; ++i)
            temporary += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        file = UniqueFd(::openat(directory, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!file.valid() && (errno != EEXIST || attempt > 100))
            throwSystemError(errno);
    }
    TemporaryName guard(directory, temporary);
    writeAll(file.get(), bytes);
    if (::fsync(file.get()) != 0)
        throwSystemError(errno);
    struct stat st{};
    if (::fstat(file.get(), &st) != 0)
        throwSystemError(errno);
    if (::close(file.release()) != 0)
        throwSystemError(errno);
    if (::renameat(directory, guard.get(), directory, name.constData()) != 0)
        throwSystemError(errno);
    guard.markRenamed();
    if (::fsync(directory) != 0)
        throwSystemError(errno);
    return stampOf(st);
}

const QString fingerprintSuffix = QStringLiteral(".fingerprint");
const QString notesSuffix = QStringLiteral(".json");

// `media`'s record as it is now; nothing when the media cannot be fingerprinted (gone, empty, not a file).
std::optional<FingerprintRecord> currentRecord(const QString &media)
{
    const std::optional<MediaFingerprint> fingerprint = fingerprintMedia(media);
    if (!fingerprint)
        return std::nullopt;
    return FingerprintRecord{QFile::decodeName(canonicalMediaPath(media)), *fingerprint};
}

std::optional<FingerprintRecord> readRecord(const QString &sidecar)
{
    QFile file(sidecar);
    // A record holds one path; anything much larger is not one.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024)
        return std::nullopt;
    return decodeFingerprintRecord(file.readAll());
}

// Called with the store's lock held, after the notes file was written: a failure here loses only the chance
// to find the notes after a move, so it never fails the save.
void writeRecord(int directory, const QString &sidecar, const std::optional<FingerprintRecord> &record)
{
    if (!record || readRecord(sidecar) == record)
        return;
    try {
        removeStaleTemporaries(sidecar);
        writeDurably(directory, sidecar, encodeFingerprintRecord(*record));
    } catch (const std::system_error &) {
    }
}

struct DirectoryCloser {
    void operator()(DIR *directory) const { ::closedir(directory); }
};

// Calls `found` with the file name and record of each readable sidecar in `root`. Read through the open
// directory (readdir, openat) rather than QDirIterator and QFile: with thousands of notes files that is half the
// time, and this runs whenever a file without notes is opened.
void forEachRecord(const QString &root, const std::function<void(const QString &, FingerprintRecord &&)> &found)
{
    const std::unique_ptr<DIR, DirectoryCloser> directory(
        ::opendir(QFile::encodeName(QDir::cleanPath(root)).constData()));
    if (!directory)
        return;
    const QByteArray suffix = QFile::encodeName(fingerprintSuffix);
    QByteArray buffer(64 * 1024, Qt::Uninitialized); // a record holds one path; anything larger is not one
    while (const dirent *entry = ::readdir(directory.get())) {
        if (!QByteArrayView(entry->d_name).endsWith(suffix))
            continue;
        const UniqueFd file(::openat(::dirfd(directory.get()), entry->d_name, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        const ssize_t n = file.valid() ? ::read(file.get(), buffer.data(), size_t(buffer.size())) : -1;
        if (n <= 0 || n == buffer.size())
            continue;
        if (std::optional<FingerprintRecord> record = decodeFingerprintRecord(QByteArray::fromRawData(buffer.constData(), n)))
            found(QFile::decodeName(entry->d_name), std::move(*record));
    }
}

} // namespace

void ReviewStore::save(const ReviewNotes &notes, const QString &media) const
{
    makeOwnerOnlyPath(QFile::encodeName(QDir::cleanPath(root)));
    const QByteArray bytes = encodeNotes(notes);
    const QString target = noteFile(media);
    const std::optional<FingerprintRecord> record = currentRecord(media); // read before the lock is taken
    const StoreLock lock(root);
    removeStaleTemporaries(target);
    writeDurably(lock.fd(), target, bytes);
    writeRecord(lock.fd(), fingerprintFile(media), record);
}

StoredNotes ReviewStore::update(const QString &media, const std::function<ReviewNotes(ReviewNotes)> &change) const
{
    makeOwnerOnlyPath(QFile::encodeName(QDir::cleanPath(root)));
    const QString target = noteFile(media);
    const std::optional<FingerprintRecord> record = currentRecord(media);
    const StoreLock lock(root);
    ReviewNotes notes = change(load(media));
    sortNotes(notes);
    const QByteArray bytes = encodeNotes(notes);
    removeStaleTemporaries(target);
    const NotesFileStamp written = writeDurably(lock.fd(), target, bytes);
    writeRecord(lock.fd(), fingerprintFile(media), record);
    return {std::move(notes), written};
}

NotesFileStamp ReviewStore::stamp(const QString &media) const
{
    struct stat st{};
    if (::stat(QFile::encodeName(noteFile(media)).constData(), &st) != 0)
        return {};
    return stampOf(st);
}

QString ReviewStore::fingerprintFile(const QString &media) const
{
    return noteFile(media).chopped(notesSuffix.size()) + fingerprintSuffix;
}

void ReviewStore::recordFingerprint(const QString &media) const
{
    if (stamp(media) == NotesFileStamp{})
        return;
    const std::optional<FingerprintRecord> record = currentRecord(media);
    const QString sidecar = fingerprintFile(media);
    if (!record || readRecord(sidecar) == record)
        return;
    try {
        const StoreLock lock(root);
        writeRecord(lock.fd(), sidecar, record);
    } catch (const std::system_error &) {
    }
}

std::optional<FoundNotes> ReviewStore::adoptNotesOfSameMedia(const QString &media) const
{
    if (stamp(media) != NotesFileStamp{} || !QFileInfo(root).isDir())
        return std::nullopt;
    // Every sidecar is read (they are small), the media itself only when one names a file of its size.
    const qint64 size = QFileInfo(media).size();
    struct Candidate {
        QString sidecar;
        FingerprintRecord record;
    };
    std::vector<Candidate> sameSize;
    const QString ownSidecar = QFileInfo(fingerprintFile(media)).fileName();
    forEachRecord(root, [&](const QString &name, FingerprintRecord &&other) {
        if (other.fingerprint.size == size && name != ownSidecar)
            sameSize.push_back({QDir(root).filePath(name), std::move(other)});
    });
    if (sameSize.empty())
        return std::nullopt;
    const std::optional<FingerprintRecord> record = currentRecord(media);
    if (!record)
        return std::nullopt;
    struct Match {
        QString notesFile;
        QString media;
        qint64 modifiedNs;
    };
    std::vector<Match> candidates;
    for (const Candidate &candidate : sameSize) {
        if (candidate.record.fingerprint != record->fingerprint || candidate.record.media == record->media)
            continue;
        const QString notesFile = candidate.sidecar.chopped(fingerprintSuffix.size()) + notesSuffix;
        struct stat st{};
        if (::stat(QFile::encodeName(notesFile).constData(), &st) == 0 && S_ISREG(st.st_mode))
            candidates.push_back({notesFile, candidate.record.media, stampOf(st).modifiedNs});
    }
    if (candidates.empty())
        return std::nullopt;
    std::sort(candidates.begin(), candidates.end(),
              [](const Match &a, const Match &b) { return a.modifiedNs > b.modifiedNs; });

    const StoreLock lock(root);
    if (stamp(media) != NotesFileStamp{})
        return std::nullopt; // another window wrote notes for this path meanwhile
    for (const Match &candidate : candidates) {
        std::optional<NotesFileContents> contents;
        try {
            contents = readNotesFile(candidate.notesFile);
        } catch (...) {
            continue; // an unreadable file is left alone, and not copied
        }
        if (!contents || contents->notes.isEmpty())
            continue;
        // The bytes as they are: the copy is exactly the earlier file, keys this release does not know included.
        const QString target = noteFile(media);
        removeStaleTemporaries(target);
        const NotesFileStamp written = writeDurably(lock.fd(), target, contents->bytes);
        writeRecord(lock.fd(), fingerprintFile(media), record);
        return FoundNotes{candidate.media, {std::move(contents->notes), written}};
    }
    return std::nullopt;
}
