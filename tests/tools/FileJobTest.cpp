/*
 * Tests renderFile. It gives a render callback an output path inside a private scratch directory,
 * then either leaves the result there (a preview, with no destination) or moves it to the
 * destination. The fixture points TMPDIR at its own temporary folder, so scratchEntries on that
 * folder and on the export folder shows whatever a job left behind. Jobs run through runFileJob,
 * which turns any exception into a JobFailure. They are cancelled with cancelRenderJob, sometimes
 * from another thread, while runTool runs shell scripts from writeScript as the render's stages.
 */
#include "tools/FileJob.h"
#include "tools/JobErrors.h"
#include "tools/JobMessages.h"
#include "tools/ProcessRunner.h"
#include "tools/ScratchFiles.h"

#include "ToolScripts.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <iostream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

using testsupport::readAll;
using testsupport::writeAll;

namespace {

ScratchFiles testScratchFiles()
{
    return systemScratchFiles();
}

// Only one side is filled: value on success, failure (its message or cancelled flag) otherwise.
struct Outcome {
    std::optional<QString> value;
    JobFailure failure;
};

// The "wav" extension is what names a preview preview.wav.
Outcome runFileJob(RenderJob &job, const std::optional<QString> &destination, const FileRender &render,
                   const ScratchFiles &files = testScratchFiles())
{
    try {
        return {renderFile(job, "wav", destination, render, files), {}};
    } catch (...) {
        return {std::nullopt, describeFailure(std::current_exception())};
    }
}

// Runs with TMPDIR pointing at a private folder, so every scratch directory a job leaves can be seen.
class FileJob : public ::testing::Test {
protected:
    // temp is declared before tmpdir because members are built in order, so the path exists when
    // TMPDIR is set. They are destroyed in reverse order, so TMPDIR is restored before the folder
    // goes.
    QTemporaryDir temp;
    QTemporaryDir exports;
    testsupport::ScopedEnv tmpdir{"TMPDIR", QFile::encodeName(temp.path())};
};

const FileRender writesWhole = [](const QString &output, RenderJob &) {
    ASSERT_TRUE(writeAll(output, "whole file"));
};

} // namespace

TEST_F(FileJob, PreviewKeepsItsPrivateDirectoryInTheTemporaryFolder)
{
    RenderJob job;
    const auto outcome = runFileJob(job, std::nullopt, writesWhole);
    ASSERT_TRUE(outcome.value) << outcome.failure.message.toStdString();
    const QFileInfo output(*outcome.value);
    EXPECT_EQ(output.fileName(), "preview.wav");
    // The output sits directly in a ".ostrivan-" directory whose parent is the TMPDIR folder.
    EXPECT_EQ(output.dir().dirName().left(10), ".ostrivan-");
    EXPECT_EQ(QFileInfo(output.absolutePath()).absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
    EXPECT_EQ(readAll(*outcome.value), "whole file");
    // The scratch directory must not be readable by group or others.
    EXPECT_EQ(QFile::permissions(output.absolutePath()) & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST_F(FileJob, ExportRendersBesideTheDestinationAndMovesIntoPlace)
{
    // A leading dash, quotes and a non-ASCII letter check that the name reaches the file system
    // unchanged.
    const QString destination = exports.filePath("-take 'one' ü.wav");
    QString renderedIn;
    RenderJob job;
    const auto outcome = runFileJob(job, destination, [&](const QString &output, RenderJob &) {
        renderedIn = QFileInfo(output).absolutePath();
        writeAll(output, "whole file");
    });
    ASSERT_EQ(outcome.value, destination);
    // The render ran in a directory whose parent is the export folder, not TMPDIR.
    EXPECT_EQ(QFileInfo(renderedIn).absolutePath(), QFileInfo(exports.path()).absoluteFilePath());
    EXPECT_EQ(readAll(destination), "whole file");
    EXPECT_TRUE(testsupport::scratchEntries(exports.path()).isEmpty());
    EXPECT_TRUE(testsupport::scratchEntries(temp.path()).isEmpty());
}

TEST_F(FileJob, FailuresAndCancellationsLeaveNothingBehind)
{
    RenderJob failing;
    // The partial output must not survive the throw; the scratch checks at the end of the test
    // cover it.
    auto outcome = runFileJob(failing, std::nullopt, [](const QString &output, RenderJob &) {
        writeAll(output, "partial");
        throw ReviewError{"Invalid data found when processing input"};
    });
    EXPECT_EQ(outcome.failure.message, "Invalid data found when processing input");

    // Cancelled after the render's last program but before the move.
    const QString destination = exports.filePath("out.wav");
    RenderJob late;
    // The render itself succeeds, so only the step after it can notice the cancellation.
    outcome = runFileJob(late, destination, [](const QString &output, RenderJob &job) {
        writeAll(output, "whole file");
        cancelRenderJob(job);
    });
    EXPECT_TRUE(outcome.failure.cancelled);
    EXPECT_FALSE(QFileInfo::exists(destination));

    // No folder to make the scratch directory in.
    RenderJob nowhere;
    // The destination's folder does not exist, so making the scratch directory beside it fails
    // with the text for ENOENT.
    outcome = runFileJob(nowhere, exports.filePath("missing/out.wav"), writesWhole);
    EXPECT_EQ(outcome.failure.message, "No such file or directory");

    EXPECT_TRUE(testsupport::scratchEntries(exports.path()).isEmpty());
    EXPECT_TRUE(testsupport::scratchEntries(temp.path()).isEmpty());
}

TEST_F(FileJob, ADestinationThatAppearedMeanwhileIsNeverReplaced)
{
    const QString destination = exports.filePath("taken.wav");
    RenderJob job;
    const auto outcome = runFileJob(job, destination, [&](const QString &output, RenderJob &) {
        // Writing the destination during the render stands in for another program taking the name;
        // the move must then refuse rather than overwrite.
        writeAll(destination, "another program's file");
        writeAll(output, "whole file");
    });
    EXPECT_EQ(outcome.failure.message, nameTakenMessage);
    EXPECT_EQ(readAll(destination), "another program's file");
    EXPECT_TRUE(testsupport::scratchEntries(exports.path()).isEmpty());
}

TEST_F(FileJob, ScratchDirectoriesAreFreshAndPrivate)
{
    const QString a = makeScratchDirectory(temp.path());
    const QString b = makeScratchDirectory(temp.path());
    EXPECT_NE(a, b);
    const QString name = QFileInfo(a).fileName();
    // The name is ".ostrivan-" followed by an uppercase version 4 UUID: 4 as the version digit and
    // 8, 9, A or B as the variant digit.
    EXPECT_TRUE(QRegularExpression("^\\.ostrivan-[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$")
                    .match(name)
                    .hasMatch())
        << name.toStdString();
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(a).constData(), &info), 0);
    // Only the owner may read, write or enter it.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_THROW(makeScratchDirectory(temp.filePath("missing")), std::system_error);
    removeItemQuietly(a);
    removeItemQuietly(a); // a second time is quiet too
    EXPECT_FALSE(QFileInfo::exists(a));
}

TEST_F(FileJob, RandomCancelMomentsLeaveEitherNothingOrTheWholeFile)
{
    // A quick three-stage chain like the cleanup: decode, process, wrap, each a real child process.
    QTemporaryDir tools;
    // Each stage sleeps for "0.00" followed by its third argument, so 0.003, 0.002 and 0.001 s for
    // the three calls below. It then copies its first argument to its second and writes a line to
    // standard error.
    const QString stage = writeScript(tools.path(), "stage", "sleep 0.00$3; cat \"$1\" > \"$2\"; echo stage done >&2");
    const QString source = tools.filePath("source");
    QByteArray whole;
    // 2000 numbered lines, so a truncated or partial copy cannot equal whole.
    for (int i = 0; i < 2000; ++i)
        whole += "sample " + QByteArray::number(i) + "\n";
    ASSERT_TRUE(writeAll(source, whole));
    const FileRender chain = [&](const QString &output, RenderJob &job) {
        const QDir dir = QFileInfo(output).dir();
        const QString log = dir.filePath("effect.log");
        runTool(stage, {source, dir.filePath("original.pcm"), "3"}, log, job);
        runTool(stage, {dir.filePath("original.pcm"), dir.filePath("clean.pcm"), "2"}, log, job);
        runTool(stage, {dir.filePath("clean.pcm"), output, "1"}, log, job);
    };

    int cancelled = 0, completed = 0;
    for (int round = 0; round < 300; ++round) {
        // Rounds 0, 3, 6 and so on are previews: 100 of the 300.
        const bool preview = round % 3 == 0;
        const QString destination = exports.filePath(QString("round %1.wav").arg(round));
        RenderJob job;
        Outcome outcome;
        std::thread worker([&] {
            outcome = runFileJob(job, preview ? std::nullopt : std::optional<QString>(destination), chain);
        });
        // The cancel lands anywhere from 0 to just under 40 ms into the job, so it can fall before
        // the first stage, between stages or after the last.
        std::this_thread::sleep_for(std::chrono::microseconds(QRandomGenerator::global()->bounded(40000)));
        cancelRenderJob(job);
        worker.join();
        // A cancelled job must leave no destination and no scratch directory; a completed one must
        // have the whole content.
        if (outcome.failure.cancelled) {
            ++cancelled;
            EXPECT_FALSE(QFileInfo::exists(destination)) << round;
            EXPECT_TRUE(testsupport::scratchEntries(temp.path()).isEmpty()) << round;
        } else {
            ++completed;
            ASSERT_TRUE(outcome.value) << round << outcome.failure.message.toStdString();
            EXPECT_EQ(readAll(*outcome.value), whole) << round;
            // A preview's result stays in its scratch directory, so the test removes that
            // directory itself to keep later rounds' checks on temp empty.
            if (preview)
                QDir(QFileInfo(*outcome.value).absolutePath()).removeRecursively();
        }
        ASSERT_TRUE(testsupport::scratchEntries(exports.path()).isEmpty()) << round;
        // waitpid returning -1 means no child remains at all; 0 would mean one still running, and
        // a pid would mean an unreaped one.
        errno = 0;
        ASSERT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a child was left unreaped";
    }
    // Both ends of the race were reached.
    EXPECT_GT(cancelled, 0);
    EXPECT_GT(completed, 0);
    std::printf("random cancels: %d cancelled, %d completed\n", cancelled, completed);
}

// A render or export stopped by a full disk says so, in place of the tool's own words, and leaves nothing; an
// ordinary failure on a roomy disk keeps the tool's line.
TEST_F(FileJob, AFullDiskIsNamedAndLeavesNothing)
{
    const QString fullDisk = exports.filePath("small");
    ASSERT_TRUE(QDir().mkpath(fullDisk));
    // Mounting needs root; without it the full-disk case is skipped and the other two still run.
    const bool mounted = ::geteuid() == 0
                         && ::mount("tmpfs", QFile::encodeName(fullDisk).constData(), "tmpfs", 0, "size=64k") == 0;
    // In the first case the tool's own line names the lack of space. In the third, only the disk
    // does: head fails writing 1 MiB into 64 KB. Both must give notEnoughSpaceMessage.
    const struct {
        const char *name;
        QString folder;
        QByteArray body;
        QString expected;
    } cases[] = {
        {"tool names the error", exports.path(), "echo 'av_interleaved_write_frame(): No space left on device' >&2; exit 1",
         notEnoughSpaceMessage},
        {"plain failure", exports.path(), "echo 'Conversion failed!' >&2; exit 1", "Conversion failed!"},
        {"disk fills up", fullDisk, "head -c 1048576 /dev/zero > \"$1\" || { echo 'write failed' >&2; exit 1; }",
         notEnoughSpaceMessage},
    };
    for (const auto &c : cases) {
        if (c.folder == fullDisk && !mounted) {
            std::cout << "a 64 KB tmpfs cannot be mounted here (needs root); skipping \"" << c.name << "\"\n";
            continue;
        }
        const QString destination = c.folder + "/export.wav";
        // The script goes in temp, not in the possibly tiny mounted folder, so writing it cannot
        // run out of space.
        const QString program = writeScript(temp.path(), "render", c.body);
        RenderJob job;
        const auto outcome = runFileJob(job, destination, [&](const QString &output, RenderJob &running) {
            runTool(program, {output}, QFileInfo(output).dir().filePath("effect.log"), running);
        });
        EXPECT_EQ(outcome.failure.message, c.expected) << c.name;
        EXPECT_FALSE(QFileInfo::exists(destination)) << c.name;
        EXPECT_TRUE(testsupport::scratchEntries(c.folder).isEmpty()) << c.name;
    }
    // MNT_DETACH unmounts even while something still uses the mount.
    if (mounted)
        ::umount2(QFile::encodeName(fullDisk).constData(), MNT_DETACH);
}
