/*
 * Turns a job's caught exception into what the status line shows, and decides whether a failure
 * came from a full disk or quota. Checks run from the most direct evidence to the least: the error
 * code, then the tool's message text, then the directory's free space and inodes.
 */
#include "tools/JobErrors.h"

#include "common/FailureText.h"
#include "tools/LogText.h"
#include <QFile>
#include <cerrno>
#include <sys/statvfs.h>
#include <system_error>

JobFailure describeFailure(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const CancellationError &) {
        // A cancellation carries no message; any other exception is turned into text by
        // failureText with the fallback text.
        return {true, {}};
    } catch (...) {
        return {false, failureText(std::current_exception(), noFailureTextMessage)};
    }
}

namespace {
// Below this the disk counts as full: a tool writes in blocks, so it fails with a little room still left.
constexpr unsigned long long nearlyFullBytes = 4ull * 1024 * 1024;

bool fileSystemNearlyFull(const QString &directory)
{
    struct statvfs info = {};
    if (::statvfs(QFile::encodeName(directory).constData(), &info) != 0)
        return false;
    // The f_files > 0 guard keeps a file system that reports no inode count at all from being
    // taken as out of inodes.
    const bool noInodes = info.f_files > 0 && info.f_favail == 0;
    // f_bavail counts blocks of f_frsize bytes: 1000 free blocks of 4096 bytes is 4,096,000 bytes,
    // below the 4 MiB limit, so the disk counts as full.
    return noInodes || static_cast<unsigned long long>(info.f_bavail) * info.f_frsize < nearlyFullBytes;
}
} // namespace

bool failedForLackOfSpace(std::exception_ptr failure, const QString &directory)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::system_error &error) {
        return error.code().value() == ENOSPC || error.code().value() == EDQUOT;
    } catch (const ReviewError &error) {
        // Tools print the C library's untranslated texts.
        if (error.message.contains(QLatin1String("No space left on device"))
            || error.message.contains(QLatin1String("Disk quota exceeded")))
            return true;
        // A tool failure that names neither text still counts when the directory's file system is
        // nearly full at the time of this check.
        return fileSystemNearlyFull(directory);
    } catch (...) {
        return false;
    }
}
