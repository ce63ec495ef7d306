/*
 * Ties a scratch directory's life to this object: made through the supplied file operations when
 * constructed, removed when destroyed unless keep was called.
 */
#include "tools/ScratchDirectory.h"

#include <QDir>

ScratchDirectory::ScratchDirectory(const ScratchFiles &files, const QString &parent)
    : files(files), directory(files.makeScratchDirectory(parent))
{
}

ScratchDirectory::~ScratchDirectory()
{
    if (!kept)
        files.removeItemQuietly(directory);
}

QString ScratchDirectory::file(const QString &name) const
{
    return QDir(directory).filePath(name);
}
