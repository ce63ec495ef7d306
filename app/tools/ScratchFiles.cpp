#include "tools/ScratchFiles.h"

#include "common/SystemError.h"
#include "common/UniqueFd.h"
#include "tools/JobErrors.h"
#include "tools/JobMessages.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Held inside each scratch directory for its life: while it is locked, a sweep at start knows a running
// process owns the directory.
const char ownerLockName[] = ".owner.lock";
// A directory without its lock file yet, younger than this, may be one being made right now.
constexpr qint64 unlockedDirectoryAgeSeconds = 60;

std::mutex ownersLock;
std::map<QString, UniqueFd> &ownerLocks()
{
    static std::map<QString, UniqueFd> locks; // scratch directory -> its locked file, until removed
    return locks;
}

// The lock file appears already locked: made unnamed (O_TMPFILE), locked, then linked in. Where the file system
// cannot make unnamed files, it is created and locked in two steps, which the sweep's age rule covers.
UniqueFd lockOwnership(const QByteArray &directory)
{
    const QByteArray lockPath = directory + '/' + ownerLockName;
    UniqueFd file(::open(directory.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (file.valid()) {
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            throwSystemError(errno);
        const QByteArray procPath = "/proc/self/fd/" + QByteArray::number(file.get());
        if (::linkat(AT_FDCWD, procPath.constData(), AT_FDCWD, lockPath.constData(), AT_SYMLINK_FOLLOW) == 0)
            return file;
    }
    file = UniqueFd(::open(lockPath.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!file.valid() || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
        throwSystemError(errno);
    return file;
}

} // namespace

QString makeScratchDirectory(const QString &parent)
{
    const QString path = QDir(parent).filePath(QStringLiteral(".ostrivan-") +
                                               QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    const QByteArray bytes = QFile::encodeName(path);
    if (::mkdir(bytes.constData(), 0700) != 0)
        throwSystemError(errno);
    try {
        UniqueFd owner = lockOwnership(bytes);
        std::lock_guard guard(ownersLock);
        ownerLocks()[path] = std::move(owner);
    } catch (...) {
        removeItemQuietly(path);
        throw;
    }
    return path;
}

int removeStaleScratchDirectories(const QString &directory)
{
    int removed = 0;
    const QDir dir(directory);
    const QStringList names =
        dir.entryList({QStringLiteral(".ostrivan-*")}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        const UniqueFd lock(::open(QFile::encodeName(path + QLatin1Char('/') + QLatin1String(ownerLockName)).constData(),
                                   O_RDWR | O_CLOEXEC | O_NOFOLLOW));
        if (lock.valid()) {
            if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0)
                continue; // a running process owns it
        } else if (errno != ENOENT
                   || QFileInfo(path).lastModified().secsTo(QDateTime::currentDateTime()) < unlockedDirectoryAgeSeconds) {
            continue;
        }
        removeItemQuietly(path);
        ++removed;
    }
    return removed;
}

void moveWithoutReplacing(const QString &source, const QString &destination)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(destination);
    int result = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (result != 0 && errno == EINVAL) {
        // File systems without the flag: a hard link also refuses an existing name.
        result = ::link(from.constData(), to.constData());
        if (result == 0)
            ::unlink(from.constData());
    }
    if (result == 0)
        return;
    if (errno == EEXIST)
        throw ReviewError{nameTakenMessage};
    throwSystemError(errno);
}

void removeItemQuietly(const QString &path)
{
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(QFile::encodeName(path).toStdString()), ignored);
    // A scratch directory's ownership ends with it.
    std::lock_guard guard(ownersLock);
    ownerLocks().erase(path);
}

ScratchFiles systemScratchFiles()
{
    return {makeScratchDirectory, moveWithoutReplacing, removeItemQuietly};
}
