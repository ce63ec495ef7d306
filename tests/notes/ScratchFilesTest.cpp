/*
 * Tests the scratch-file helpers against the real file system. The helpers make a new private
 * directory under an existing parent, move a file without overwriting one already at the
 * destination, delete trees quietly and sweep leftover scratch directories. Each test checks the
 * result on disk through stat, file contents and existence. The race test uses a second thread
 * that creates the destination with O_EXCL while the move runs, and checks that exactly one side
 * ends up owning the name.
 */
#include "notes/ReviewNote.h"
#include "support/TestSupport.h"
#include "tools/JobMessages.h"
#include "tools/ScratchFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <system_error>
#include <thread>
#include <unistd.h>

TEST(ScratchFiles, ScratchDirectoryIsPrivateAndNamedByAnUpperCaseUuid)
{
    QTemporaryDir parent;
    const QString a = makeScratchDirectory(parent.path());
    const QString b = makeScratchDirectory(parent.path());
    EXPECT_NE(a, b);
    const QString name = QFileInfo(a).fileName();
    // The prefix ".ostrivan-" is 10 characters and a hyphenated UUID is 36, so 46 in all.
    EXPECT_EQ(name.size(), 46);
    // A 4 in the third group and 8 to B at the start of the fourth pin a version 4 (random) UUID,
    // and only upper-case hex digits are allowed.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\.ostrivan-[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-"
                                                  "[0-9A-F]{12}$"))
                    .match(name)
                    .hasMatch())
        << name.toStdString();
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(a).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask 07777 keeps the setuid, setgid and sticky bits as well as the permissions, so 0700
    // means owner-only access with no special bits.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_TRUE(QDir(a).isEmpty());
    // No missing parents are made.
    EXPECT_THROW(makeScratchDirectory(parent.path() + "/missing/deeper"), std::system_error);
    // Checks that the first missing level was not created before the failure was reported.
    EXPECT_FALSE(QFileInfo::exists(parent.path() + "/missing"));
}

TEST(ScratchFiles, MoveNeverReplacesAndRemovalIsQuiet)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("source");
    const QString destination = dir.filePath("destination");
    ASSERT_TRUE(testsupport::writeAll(source, "new bytes"));
    ASSERT_TRUE(testsupport::writeAll(destination, "the reviewer's file"));
    // The refused move must leave both files byte for byte as they were, which the next two lines
    // check.
    testsupport::expectError<ReviewError>([&] { moveWithoutReplacing(source, destination); }, nameTakenMessage);
    EXPECT_EQ(testsupport::readAll(destination), QByteArray("the reviewer's file"));
    EXPECT_EQ(testsupport::readAll(source), QByteArray("new bytes"));

    // Other failures carry the system's error.
    try {
        moveWithoutReplacing(dir.filePath("absent"), dir.filePath("elsewhere"));
        ADD_FAILURE() << "moving a missing file succeeded";
    } catch (const std::system_error &e) {
        // A missing source comes back as std::system_error carrying errno, not as the name-taken
        // ReviewError.
        EXPECT_EQ(e.code().value(), ENOENT);
    }

    ASSERT_TRUE(QFile::remove(destination));
    // Once the destination is gone, the same move succeeds and the source disappears, so the file
    // is moved rather than copied.
    moveWithoutReplacing(source, destination);
    EXPECT_EQ(testsupport::readAll(destination), QByteArray("new bytes"));
    EXPECT_FALSE(QFileInfo::exists(source));

    // A tree with a link out of it: the tree goes, the link's target stays.
    const QString scratch = makeScratchDirectory(dir.path());
    ASSERT_TRUE(QDir().mkpath(scratch + "/a/b"));
    ASSERT_TRUE(testsupport::writeAll(scratch + "/a/b/file", "x"));
    // The link points at a file outside the tree. The destination still reading "new bytes"
    // afterwards shows that removal deletes the link itself, not its target.
    ASSERT_TRUE(QFile::link(destination, scratch + "/a/link"));
    removeItemQuietly(scratch);
    EXPECT_FALSE(QFileInfo::exists(scratch));
    EXPECT_EQ(testsupport::readAll(destination), QByteArray("new bytes"));
    // Removing a path that does not exist must not throw.
    removeItemQuietly(dir.filePath("never existed")); // no throw
}

// Another program creates the destination while the move is under way: whichever comes first wins, and the
// loser never changes the winner's bytes.
TEST(ScratchFiles, RaceWithAFileAppearingAtTheDestination)
{
    QTemporaryDir dir;
    int movesWon = 0;
    int othersWon = 0;
    // Three hundred rounds, with the other writer's head start cycling from 0 to 29 × 1500 spins.
    for (int round = 0; round < 300; ++round) {
        const QString source = dir.filePath(QStringLiteral("export-%1").arg(round));
        const QString destination = dir.filePath(QStringLiteral("chosen-%1.txt").arg(round));
        ASSERT_TRUE(testsupport::writeAll(source, "exported"));
        // The other thread sets ready and then waits for go. This starts both sides as close
        // together as the scheduler allows.
        std::atomic<bool> ready{false};
        std::atomic<bool> go{false};
        bool otherCreated = false;
        std::thread other([&] {
            ready.store(true);
            while (!go.load())
                std::this_thread::yield();
            const QByteArray path = QFile::encodeName(destination);
            // O_EXCL makes this open fail if the name already exists, so the other writer can only
            // win before the move places its file.
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            if (fd >= 0) {
                otherCreated = ::write(fd, "theirs", 6) == 6;
                ::close(fd);
            }
        });
        bool moved = false;
        while (!ready.load())
            std::this_thread::yield();
        go.store(true);
        // A varying head start for the other writer spreads the outcomes across both orders.
        for (std::atomic<int> spin = 0; spin.load() < (round % 30) * 1500; spin.fetch_add(1)) {
        }
        try {
            moveWithoutReplacing(source, destination);
            moved = true;
        } catch (const ReviewError &) {
        }
        other.join();
        // Exactly one side must own the destination each round; if both reported success, one
        // would have overwritten the other.
        ASSERT_NE(moved, otherCreated) << "round " << round;
        if (moved) {
            ++movesWon;
            EXPECT_EQ(testsupport::readAll(destination), QByteArray("exported"));
        } else {
            ++othersWon;
            EXPECT_EQ(testsupport::readAll(destination), QByteArray("theirs"));
            // A move that lost the race must leave its source untouched.
            EXPECT_EQ(testsupport::readAll(source), QByteArray("exported"));
        }
    }
    // The counts are only printed, to show that both orders really occurred; neither count is
    // asserted.
    std::printf("moves first: %d, other writer first: %d\n", movesWon, othersWon);
}

// A scratch directory without its owner's lock file is stale only once it is old: a younger one may be one
// being made at this moment.
TEST(ScratchFiles, UnlockedDirectoriesAreStaleOnlyOnceOld)
{
    QTemporaryDir parent;
    const QString fresh = parent.filePath(".ostrivan-fresh"), old = parent.filePath(".ostrivan-old");
    // "ostrivan-other" lacks the leading dot, so it does not count as a scratch directory and must
    // survive.
    const QString unlocked = parent.filePath(".ostrivan-unlocked"), other = parent.filePath("ostrivan-other");
    for (const QString &d : {fresh, old, unlocked, other})
        ASSERT_TRUE(QDir().mkpath(d));
    // The directory given an .owner.lock file is removed even though it is new, while "fresh",
    // which has none, is kept.
    ASSERT_TRUE(testsupport::writeAll(unlocked + "/.owner.lock", ""));
    // Sets both the access and modification times an hour back, so "old" is past the age limit.
    const timeval hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(old).constData(), hourAgo), 0);
    // The return value is the number removed: "old" and "unlocked", so 2.
    EXPECT_EQ(removeStaleScratchDirectories(parent.path()), 2);
    EXPECT_TRUE(QFileInfo::exists(fresh));
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_FALSE(QFileInfo::exists(unlocked));
}
