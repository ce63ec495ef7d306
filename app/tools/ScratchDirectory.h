#pragma once

#include <QString>
#include <functional>

// The file operations a job's scratch directory relies on; the export destinations code provides them.
struct ScratchFiles {
    // Makes a private scratch directory in `parent` and returns its path, or throws.
    std::function<QString(const QString &parent)> makeScratchDirectory;
    // Moves `from` to `to`, refusing to replace an existing file, or throws.
    std::function<void(const QString &from, const QString &to)> moveWithoutReplacing;
    // Removes a file or directory tree, ignoring errors.
    std::function<void(const QString &path)> removeItemQuietly;
};

// A private scratch directory made in `parent`, removed on every way out of its scope unless kept.
class ScratchDirectory {
public:
    ScratchDirectory(const ScratchFiles &files, const QString &parent);
    ScratchDirectory(const ScratchDirectory &) = delete;
    ScratchDirectory &operator=(const ScratchDirectory &) = delete;
    ~ScratchDirectory();

    const QString &path() const { return directory; }
    QString file(const QString &name) const;
    // Leaves the directory in place, for a result that outlives the job.
    void keep() { kept = true; }

private:
    const ScratchFiles &files;
    const QString directory;
    bool kept = false;
};
