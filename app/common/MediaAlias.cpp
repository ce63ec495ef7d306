/*
 * Makes a non-UTF-8 file name reachable as a QString by opening an O_PATH descriptor on it and
 * naming that descriptor through /proc. A process-wide list, guarded by a mutex, holds the
 * aliases, so each absolute byte path is opened once. The list also lets the real name be shown
 * later.
 */
#include "common/MediaAlias.h"

#include "common/UniqueFd.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace {
struct Alias {
    QString path;
    QByteArray original;
    UniqueFd descriptor; // open for the life of the process: a job or the player may use the alias at any time
};

std::mutex aliasesLock;
std::vector<Alias> &aliases()
{
    static std::vector<Alias> all;
    return all;
}
} // namespace

QString mediaPathFromBytes(const QByteArray &path)
{
    const QString decoded = QFile::decodeName(path);
    // A name that survives decoding and re-encoding unchanged is carried as plain text.
    if (QFile::encodeName(decoded) == path)
        return decoded;
    QByteArray absolute = path;
    if (!absolute.startsWith('/')) {
        const std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
        // If the working directory is unknown, the lossy text is returned.
        if (!cwd)
            return decoded;
        // Relative paths are made absolute, so the same file reached from another directory finds
        // the same alias.
        absolute = QByteArray(cwd.get()) + '/' + path;
    }
    std::lock_guard guard(aliasesLock);
    // Reuses an existing alias, so one file never holds two descriptors.
    for (const Alias &alias : aliases()) {
        if (alias.original == absolute)
            return alias.path;
    }
    UniqueFd descriptor(::open(absolute.constData(), O_PATH | O_CLOEXEC));
    if (!descriptor.valid())
        return decoded;
    const QString name = QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(descriptor.get());
    aliases().push_back(Alias{name, absolute, std::move(descriptor)});
    return name;
}

QString mediaDisplayName(const QString &path)
{
    {
        std::lock_guard guard(aliasesLock);
        for (const Alias &alias : aliases()) {
            if (alias.path == path)
                return QFile::decodeName(alias.original.mid(alias.original.lastIndexOf('/') + 1));
        }
    }
    // A path that is not an alias shows its own file name.
    return QFileInfo(path).fileName();
}
