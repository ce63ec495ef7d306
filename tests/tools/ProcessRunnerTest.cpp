/*
 * Tests runTool. It runs one program directly with its arguments, writes the program's standard
 * error to a log, and throws on failure or cancellation, while RenderJob::active counts its
 * running children. run turns each outcome into a RunResult and keeps the error code of a
 * std::system_error, so start failures can be told apart. Scripts come from writeScript in the
 * fixture's temporary directory, and expectNoChildrenLeft checks that every child was reaped. The
 * cancellation tests stop a job from another thread and check that the child, and anything it
 * started, is gone within terminateGrace.
 */
#include "tools/LogText.h"
#include "tools/ProcessRunner.h"
#include "tools/ScratchFiles.h"

#include "ToolScripts.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <pthread.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>

using testsupport::readAll;
using testsupport::writeAll;

namespace {

// What a run ended with, as the status line would read it.
struct RunResult {
    bool ok = false;
    JobFailure failure;
    // Zero unless runTool threw a std::system_error; then its error code, such as ENOENT or
    // EACCES.
    int systemError = 0;
};

RunResult run(const QString &program, const QStringList &arguments, const QString &log, RenderJob &job)
{
    RunResult result;
    try {
        runTool(program, arguments, log, job);
        result.ok = true;
    } catch (const std::system_error &error) {
        result.systemError = error.code().value();
        result.failure = describeFailure(std::current_exception());
    } catch (...) {
        result.failure = describeFailure(std::current_exception());
    }
    return result;
}

void expectNoChildrenLeft()
{
    // Every child has been reaped: nothing is left to wait for.
    errno = 0;
    // With no child processes, waitpid fails with ECHILD; a running child would give 0 and an
    // unreaped one its pid.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

class ProcessRunner : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString log() const { return dir.filePath("effect.log"); }
    QString script(const QString &name, const QByteArray &body) { return writeScript(dir.path(), name, body); }
};

} // namespace

TEST_F(ProcessRunner, SuccessDiscardsOutputAndEmptiesTheLogFirst)
{
    ASSERT_TRUE(writeAll(log(), "old text from an earlier run\n"));
    RenderJob job;
    const auto result = run(script("ok", "echo to stdout; echo warning >&2; exit 0"), {}, log(), job);
    EXPECT_TRUE(result.ok);
    // The log was emptied before the run and holds only standard error; "to stdout" is discarded.
    EXPECT_EQ(readAll(log()), "warning\n");
    // active returns to zero once the child is reaped.
    EXPECT_EQ(job.active, 0);
    expectNoChildrenLeft();
}

TEST_F(ProcessRunner, FailureTextIsTheLastNonEmptyErrorLine)
{
    RenderJob job;
    // The trailing empty lines are skipped, so the last line with text wins over "first".
    auto result = run(script("fails", "echo first >&2; printf 'Conversion failed!\\n\\n\\n' >&2; exit 1"), {}, log(), job);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.failure.cancelled);
    EXPECT_EQ(result.failure.message, "Conversion failed!");

    // Standard output is discarded, so a program that only writes there gets the fallback text.
    result = run(script("stdout-only", "echo 'Only on stdout'; exit 1"), {}, log(), job);
    EXPECT_EQ(result.failure.message, noFailureTextMessage);

    // A child killed by a signal counts as failed.
    result = run(script("killed", "kill -KILL $$"), {}, log(), job);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure.message, noFailureTextMessage);

    // A last line without a newline still counts, and exit status 3 fails just as 1 does.
    result = run(script("status3", "printf 'no newline at the end' >&2; exit 3"), {}, log(), job);
    EXPECT_EQ(result.failure.message, "no newline at the end");
    expectNoChildrenLeft();
}

TEST_F(ProcessRunner, OnlyTheLastWindowOfALongLogIsRead)
{
    // 3000 two-byte characters and a newline: 6001 bytes, so the window starts at byte 1905, inside one.
    QByteArray line;
    for (int i = 0; i < 3000; ++i)
        line += "\xc3\xa9";
    ASSERT_TRUE(writeAll(dir.filePath("line.txt"), "earlier line\n" + line + "\n"));
    RenderJob job;
    const auto result = run(script("long", "cat \"$1\" >&2; exit 1"), {dir.filePath("line.txt")}, log(), job);
    // The log is "earlier line\n" (13 bytes) plus the 6001, and its last 4096 bytes are read. That
    // gives one leftover byte of a split é, decoded as U+FFFD, then 2047 é in 4094 bytes, then the
    // newline, which is not part of the text.
    const QString expected = QChar(0xfffd) + QString(2047, QChar(0xe9));
    EXPECT_EQ(result.failure.message, expected);
}

TEST_F(ProcessRunner, ArgumentsArriveOneEachWithoutAShell)
{
    // Spaces, quotes, a leading dash, non-ASCII text, a shell variable, shell metacharacters, an
    // empty string and a glob must each arrive as one unchanged argument.
    const QStringList awkward{"with space.mov", "it's \"quoted\"", "-leading-dash", "Łódź ąę 音声.wav", "$HOME",
                              "a;b|c>d", "", "*"};
    const QString out = dir.filePath("args.txt");
    RenderJob job;
    const auto result = run(script("args", "out=\"$1\"; shift; for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out\""),
                            QStringList{out} + awkward, log(), job);
    ASSERT_TRUE(result.ok);
    // The script prints each argument on its own line, so the file equals the list joined by
    // newlines with one at the end.
    EXPECT_EQ(QString::fromUtf8(readAll(out)), awkward.join('\n') + '\n');
}

TEST_F(ProcessRunner, SystemErrorsForAMissingProgramOrAnUnwritableLog)
{
    RenderJob job;
    // The message is the system's text for ENOENT, and active stays zero because nothing started.
    auto result = run(dir.filePath("no such program"), {}, log(), job);
    EXPECT_EQ(result.systemError, ENOENT);
    EXPECT_EQ(result.failure.message, QString::fromStdString(std::system_category().message(ENOENT)));
    EXPECT_EQ(job.active, 0);

    const QString marker = dir.filePath("ran");
    // The log's folder is missing, so opening the log fails with ENOENT before the program is
    // started.
    result = run(script("touch", "touch \"$1\""), {marker}, dir.filePath("missing folder/effect.log"), job);
    EXPECT_EQ(result.systemError, ENOENT);
    EXPECT_FALSE(QFile::exists(marker)); // the program never started

    QFile plain(dir.filePath("not executable"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    result = run(plain.fileName(), {}, log(), job);
    // An existing file without execute permission fails to start with EACCES.
    EXPECT_EQ(result.systemError, EACCES);
    expectNoChildrenLeft();
}

TEST_F(ProcessRunner, CancelledBeforeStartTouchesNothing)
{
    ASSERT_TRUE(writeAll(log(), "the previous run's text\n"));
    const QString marker = dir.filePath("ran");
    RenderJob job;
    // Cancelled before the run, runTool starts nothing and leaves the old log unchanged.
    cancelRenderJob(job);
    const auto result = run(script("touch", "touch \"$1\""), {marker}, log(), job);
    EXPECT_TRUE(result.failure.cancelled);
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_EQ(readAll(log()), "the previous run's text\n");
}

TEST_F(ProcessRunner, CancelWhileRunningTerminatesTheChild)
{
    const QString program = script("slow", "echo 'about to wait' >&2; exec sleep 30");
    // The application ignores or blocks quit signals in places; the child must still hear SIGTERM.
    struct sigaction ignore = {}, previous = {};
    // SIGTERM is ignored in this process and blocked in the worker thread. Both an ignored
    // disposition and a blocked mask carry over through fork and exec, so a child that kept them
    // as they are would not hear SIGTERM.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGTERM, &ignore, &previous);
    sigset_t block, oldMask;
    sigemptyset(&block);
    sigaddset(&block, SIGTERM);

    RenderJob job;
    std::optional<RunResult> result;
    std::thread worker([&] {
        ::pthread_sigmask(SIG_BLOCK, &block, &oldMask);
        result = run(program, {}, log(), job);
    });
    const auto begin = std::chrono::steady_clock::now();
    // Waits, for at most 20 s, until the child is counted as active, so the cancel reaches a
    // running program.
    for (;;) {
        {
            std::lock_guard guard(job.lock);
            if (job.active > 0)
                break;
        }
        ASSERT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    cancelRenderJob(job);
    worker.join();
    ::sigaction(SIGTERM, &previous, nullptr);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->failure.cancelled);
    // Well before the child's own 30 s: it was terminated, not waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(20));
    // active is zero again once the terminated child is reaped.
    EXPECT_EQ(job.active, 0);
    expectNoChildrenLeft();
}

TEST_F(ProcessRunner, ACancelledChainStopsBeforeItsNextProgram)
{
    RenderJob job;
    const QString first = dir.filePath("first"), second = dir.filePath("second");
    const QString touch = script("touch", "echo ran >&2; touch \"$1\"");
    EXPECT_TRUE(run(touch, {first}, log(), job).ok);
    // Cancelling between two runs stops the second before it starts, while the first one's file
    // stays.
    cancelRenderJob(job);
    EXPECT_TRUE(run(touch, {second}, log(), job).failure.cancelled);
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_EQ(readAll(log()), "ran\n"); // the second run did not empty it
}

// Cancel ends a program that ignores or traps SIGTERM, and whatever it started, within the grace.
TEST_F(ProcessRunner, CancelEndsStubbornProgramsAndTheirChildrenWithinTheGrace)
{
    // Each script writes its own pid, and that of its background sleep where it has one, to a ".t"
    // name and renames it, so the file only ever appears complete. trap 'echo …' TERM keeps the
    // shell alive after SIGTERM, and trap '' TERM ignores it, which the sleep started afterwards
    // inherits.
    const std::pair<const char *, QByteArray> scripts[] = {
        {"traps", "trap 'echo still here >&2' TERM; echo $$ > \"$1.t\"; mv \"$1.t\" \"$1\"; while :; do sleep 1; done"},
        {"starts a child", "sleep 30 & echo $$ $! > \"$1.t\"; mv \"$1.t\" \"$1\"; wait"},
        {"both", "trap '' TERM; sleep 30 & echo $$ $! > \"$1.t\"; mv \"$1.t\" \"$1\"; wait; wait"},
    };
    for (const auto &[name, body] : scripts) {
        const QString pidFile = dir.filePath(QString::fromLatin1(name) + ".pids");
        RenderJob job;
        std::optional<RunResult> result;
        // The script is written before the thread starts and captured by value.
        std::thread worker([&, program = script("stubborn", body)] { result = run(program, {pidFile}, log(), job); });
        const auto begin = std::chrono::steady_clock::now();
        while (!QFile::exists(pidFile) && std::chrono::steady_clock::now() - begin < std::chrono::seconds(20))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // An empty list means the pid file never appeared within 20 s.
        const QList<pid_t> pids = writtenPids(pidFile);
        ASSERT_FALSE(pids.isEmpty()) << name;
        const auto cancelled = std::chrono::steady_clock::now();
        cancelRenderJob(job);
        worker.join();
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->failure.cancelled) << name;
        // A killed process needs a moment to be gone; the bound is the grace and one second.
        const auto deadline = cancelled + terminateGrace + std::chrono::seconds(1);
        for (const pid_t pid : pids) {
            while (processAlive(pid) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_FALSE(processAlive(pid)) << name << ": " << pid;
        }
    }
    expectNoChildrenLeft();
}

// Neither a killed application nor a quitting one leaves its tool running; a killed one's scratch directory is
// stale at the next start, while a running process's own is kept.
TEST_F(ProcessRunner, ChildrenNeverOutliveTheApplication)
{
    // tools_job_child runs a job in a separate process, so killing or quitting that process shows
    // what becomes of the job's children.
    const QString helper = QCoreApplication::applicationDirPath() + "/tools_job_child";
    ASSERT_TRUE(QFileInfo(helper).isExecutable());
    const QString scratchParent = dir.filePath("tmp");
    ASSERT_TRUE(QDir().mkpath(scratchParent));
    // This one is made by the test's own process, which stays alive, so
    // removeStaleScratchDirectories must keep it.
    const QString ours = makeScratchDirectory(scratchParent);
    const std::pair<const char *, QByteArray> cases[] = {
        {"kill", "echo $$ > \"$1.t\"; mv \"$1.t\" \"$1\"; exec sleep 30"},
        {"quit", "trap '' TERM; sleep 30 & echo $$ $! > \"$1.t\"; mv \"$1.t\" \"$1\"; wait; wait"},
    };
    for (const auto &[mode, body] : cases) {
        const QString pidFile = dir.filePath(QString::fromLatin1(mode) + ".pids");
        QProcess app;
        app.start(helper, {mode, script(QString::fromLatin1(mode) + ".sh", body), pidFile, scratchParent});
        ASSERT_TRUE(app.waitForStarted());
        const auto begin = std::chrono::steady_clock::now();
        while (!QFile::exists(pidFile) && std::chrono::steady_clock::now() - begin < std::chrono::seconds(20))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const QList<pid_t> pids = writtenPids(pidFile);
        ASSERT_FALSE(pids.isEmpty()) << mode;
        const auto started = std::chrono::steady_clock::now();
        // In "kill" mode the helper dies by SIGKILL with no chance to clean up. In "quit" mode it
        // cancels and exits by itself, which must take less than the grace plus two seconds.
        if (QByteArray(mode) == "kill")
            ::kill(pid_t(app.processId()), SIGKILL);
        ASSERT_TRUE(app.waitForFinished(20000)) << mode;
        if (QByteArray(mode) == "quit") {
            EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
            EXPECT_LT(std::chrono::steady_clock::now() - started, terminateGrace + std::chrono::seconds(2));
        }
        // A SIGKILL lands asynchronously: each process has one second to be gone.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        for (const pid_t pid : pids) {
            while (processAlive(pid) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_FALSE(processAlive(pid)) << mode << ": " << pid;
        }
    }
    // The helper left two scratch directories, its owner gone; ours is still held.
    EXPECT_EQ(removeStaleScratchDirectories(scratchParent), 2);
    // Only the directory made by this process is left.
    EXPECT_EQ(QDir(scratchParent).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(ours).fileName()});
    removeItemQuietly(ours);
}
