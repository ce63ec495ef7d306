#include "tools/ProcessRunner.h"

#include "common/SystemError.h"
#include "common/UniqueFd.h"
#include "tools/LogText.h"

#include <QFile>
#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// In the forked child, between fork and exec: async-signal-safe calls only. The child leads a process group of
// its own, so a cancel reaches everything it starts; it dies with the application (SIGKILL on the parent's
// death, checked against the race of a parent that died first); and it starts with no blocked signals and
// default dispositions for the ones we send or that a shell would reset, whatever the application installed.
// The death signal is tied to the thread that forks: that is the one that waits for the child, so it cannot
// end first.
[[noreturn]] void execChild(pid_t parent, int nullOutput, int log, int report, const char *program, char **argv)
{
    ::setpgid(0, 0);
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
        ::_exit(127);
    struct sigaction defaults = {};
    defaults.sa_handler = SIG_DFL;
    for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGQUIT})
        ::sigaction(sig, &defaults, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (::dup2(nullOutput, STDOUT_FILENO) >= 0 && ::dup2(log, STDERR_FILENO) >= 0)
        ::execve(program, argv, environ);
    const int error = errno;
    [[maybe_unused]] const ssize_t written = ::write(report, &error, sizeof error);
    ::_exit(127);
}

// Hand-written rather than posix_spawn (or QProcess): only a fork can set the parent-death signal in the child.
pid_t startChild(const char *program, char **argv, int log)
{
    const UniqueFd nullOutput(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    if (!nullOutput.valid())
        throwSystemError(errno);
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throwSystemError(errno);
    const UniqueFd reportRead(ends[0]);
    UniqueFd reportWrite(ends[1]);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0)
        throwSystemError(errno);
    if (child == 0)
        execChild(parent, nullOutput.get(), log, reportWrite.get(), program, argv);
    ::setpgid(child, child); // also here, so the group exists before anyone signals it
    reportWrite.reset();
    int error = 0;
    ssize_t n;
    while ((n = ::read(reportRead.get(), &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (n == sizeof error) { // exec failed: the child has exited with 127
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        throwSystemError(error);
    }
    return child;
}

bool isCancelled(RenderJob &job)
{
    std::lock_guard guard(job.lock);
    return job.cancelled;
}

// Waits until the child has exited without reaping it, so that `active` stays a live pid (a zombie at worst)
// until it is cleared under the lock; only then is the child reaped. A cancel can never signal a reused pid, and
// the zombie leader keeps its process group's id ours. Once cancelled, the group gets SIGKILL after the grace.
int waitForChild(pid_t child, RenderJob &job)
{
    // Without pidfds (kernels before 5.3) the wait below still ends, only without the escalation.
    // Called directly: Debian 12's <sys/pidfd.h> declares pidfd_open without C linkage.
    const UniqueFd exited(int(::syscall(SYS_pidfd_open, child, 0)));
    while (exited.valid()) {
        int timeoutMs = 100; // how soon a cancel is noticed, to start its grace
        {
            std::lock_guard guard(job.lock);
            if (job.cancelled) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    job.cancelledAt + terminateGrace - std::chrono::steady_clock::now());
                if (left.count() <= 0)
                    ::kill(-child, SIGKILL);
                timeoutMs = int(std::clamp<qint64>(left.count(), 0, 100));
            }
        }
        pollfd ready = {exited.get(), POLLIN, 0};
        const int n = ::poll(&ready, 1, timeoutMs);
        if (n > 0)
            break;
        if (n < 0 && errno != EINTR)
            throwSystemError(errno);
    }
    siginfo_t info = {};
    while (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    {
        std::lock_guard guard(job.lock);
        job.active = 0;
    }
    // Whatever the program started and left running goes with it.
    ::kill(-child, SIGKILL);
    int status = 0;
    for (;;) {
        if (::waitpid(child, &status, 0) == child)
            return status;
        if (errno != EINTR)
            throwSystemError(errno); // never read a status we did not get as success
    }
}

QString failureText(const QString &log)
{
    const UniqueFd reading(::open(QFile::encodeName(log).constData(), O_RDONLY | O_CLOEXEC));
    if (!reading.valid())
        throwSystemError(errno);
    struct stat info = {};
    if (::fstat(reading.get(), &info) != 0)
        throwSystemError(errno);
    const off_t from = info.st_size > logWindowBytes ? info.st_size - logWindowBytes : 0;
    if (::lseek(reading.get(), from, SEEK_SET) < 0)
        throwSystemError(errno);
    QByteArray tail;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(reading.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwSystemError(errno);
        }
        if (n == 0)
            break;
        tail.append(buffer, n);
    }
    return lastNonEmptyLine(tail).value_or(noFailureTextMessage);
}

} // namespace

void runTool(const QString &executable, const QStringList &arguments, const QString &log, RenderJob &job)
{
    if (isCancelled(job))
        throw CancellationError{};

    const QByteArray logPath = QFile::encodeName(log);
    const UniqueFd writing(::open(logPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!writing.valid())
        throwSystemError(errno);

    const QByteArray program = QFile::encodeName(executable);
    std::vector<QByteArray> storage;
    storage.reserve(static_cast<size_t>(arguments.size()));
    for (const QString &argument : arguments)
        storage.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.constData()));
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    {
        // Checking, starting and publishing under one hold: a cancel either prevents the start or finds the child.
        std::lock_guard guard(job.lock);
        if (job.cancelled)
            throw CancellationError{};
        child = startChild(program.constData(), argv.data(), writing.get());
        job.active = child;
    }

    const int status = waitForChild(child, job);
    if (isCancelled(job))
        throw CancellationError{};
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return;
    throw ReviewError{failureText(log)};
}

void cancelRenderJob(RenderJob &job)
{
    std::lock_guard guard(job.lock);
    if (!job.cancelled)
        job.cancelledAt = std::chrono::steady_clock::now();
    job.cancelled = true;
    // `active` is non-zero only while the child is unreaped, so its group is still ours. The runner's wait
    // follows up with SIGKILL after the grace.
    // A child that leads no group (not started here) still hears the request.
    if (job.active > 0 && ::kill(-job.active, SIGTERM) != 0)
        ::kill(job.active, SIGTERM);
}
