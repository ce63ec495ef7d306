#include "notes/ReviewStore.h"

#include "common/SystemError.h"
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

ReviewNotes ReviewStore::load(const QString &media) const
{
    QFile file(noteFile(media));
    struct stat st{};
    if (::stat(QFile::encodeName(file.fileName()).constData(), &st) != 0) {
        if (errno == ENOENT)
            return {};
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
    return notes;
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

} // namespace

void ReviewStore::save(const ReviewNotes &notes, const QString &media) const
{
    makeOwnerOnlyPath(QFile::encodeName(QDir::cleanPath(root)));
    const QByteArray bytes = encodeNotes(notes);
    const QString target = noteFile(media);
    const StoreLock lock(root);
    removeStaleTemporaries(target);
    writeDurably(lock.fd(), target, bytes);
}

StoredNotes ReviewStore::update(const QString &media, const std::function<ReviewNotes(ReviewNotes)> &change) const
{
    makeOwnerOnlyPath(QFile::encodeName(QDir::cleanPath(root)));
    const QString target = noteFile(media);
    const StoreLock lock(root);
    ReviewNotes notes = change(load(media));
    sortNotes(notes);
    const QByteArray bytes = encodeNotes(notes);
    removeStaleTemporaries(target);
    const NotesFileStamp written = writeDurably(lock.fd(), target, bytes);
    return {std::move(notes), written};
}

NotesFileStamp ReviewStore::stamp(const QString &media) const
{
    struct stat st{};
    if (::stat(QFile::encodeName(noteFile(media)).constData(), &st) != 0)
        return {};
    return stampOf(st);
}
