/*
 * Tests ReviewStore, which keeps each media file's note list as JSON under a root directory. The
 * file is named after the SHA-256 of the media's canonical path, and a fingerprint file sits
 * beside it. A fixture gives every test a fresh temporary home, a store root three levels below it
 * and one small media file. The tests cover directory permissions, path canonicalization, adopting
 * notes when the same media shows up under a new path, and strict loading that never rewrites a
 * bad file. They also cover write safety: a helper executable built beside the tests is killed
 * mid-save or run twice at once, and forked children save under a file size limit or onto a tiny
 * disk.
 */
#include "notes/NotesCodec.h"
#include "notes/ReviewStore.h"
#include "notes/SaveLoopNotes.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QSet>
#include <array>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>
#include <system_error>

namespace {

struct StoreFixture : ::testing::Test {
    QTemporaryDir home;
    // Nothing under home exists yet, so the first save must create data, the directory below it
    // and the root itself.
    ReviewStore store{home.path() + "/data/Ostrivan/Review Notes"};
    QString media = home.path() + "/media/clip one.mov";

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(home.path() + "/media"));
        ASSERT_TRUE(testsupport::writeAll(media, "not really a movie"));
    }
    // A fresh random id on each call, so notes with equal time and text still differ.
    ReviewNote note(qint64 t, const QString &text) const { return {QUuid::createUuid(), t, text}; }
};

mode_t modeOf(const QString &path)
{
    // Only the permission bits, including setuid, setgid and sticky; a failed stat returns all
    // ones, which matches no mode the tests expect.
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

} // namespace

TEST_F(StoreFixture, FirstSaveMakesOwnerOnlyDirectoriesAndAHashNamedFile)
{
    // A missing notes file loads as an empty list rather than an error.
    EXPECT_TRUE(store.load(media).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(store.root)); // loading writes nothing
    const ReviewNotes notes{note(10, "a/b")};
    store.save(notes, media);
    // Each created directory, the two parents included, is open to its owner only.
    EXPECT_EQ(modeOf(home.path() + "/data"), 0700u);
    EXPECT_EQ(modeOf(home.path() + "/data/Ostrivan"), 0700u);
    EXPECT_EQ(modeOf(store.root), 0700u);

    // The hash is over the canonical path as encoded for the file system, written in lower-case
    // hex; entryList sorts names, so the fingerprint comes before the notes.
    const QByteArray canonical = QFile::encodeName(QFileInfo(media).canonicalFilePath());
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(canonical, QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(QDir(store.root).entryList(QDir::Files), (QStringList{hash + ".fingerprint", hash + ".json"}));
    EXPECT_EQ(testsupport::readAll(store.noteFile(media)), encodeNotes(notes)); // the fingerprint stays out of it
    EXPECT_EQ(store.load(media), notes);
}

TEST_F(StoreFixture, LinksDotsAndDotDotsFindTheSameFile)
{
    // A link to the file, a link to its directory, a "." and a ".." all canonicalize to one path
    // and so share one notes file; a different name in the same directory does not.
    const QString link = home.path() + "/link.mov";
    ASSERT_TRUE(QFile::link(media, link));
    const QString dirLink = home.path() + "/medialink";
    ASSERT_TRUE(QFile::link(home.path() + "/media", dirLink));
    const QString file = store.noteFile(media);
    EXPECT_EQ(store.noteFile(link), file);
    EXPECT_EQ(store.noteFile(dirLink + "/clip one.mov"), file);
    EXPECT_EQ(store.noteFile(home.path() + "/media/./clip one.mov"), file);
    EXPECT_EQ(store.noteFile(home.path() + "/media/../media/clip one.mov"), file);
    EXPECT_NE(store.noteFile(home.path() + "/media/other.mov"), file);
}

// Media found under a new path by its fingerprint gets a copy of its notes, whether the old path is gone or
// not; a changed or longer file gets none. Afterwards each path's notes change alone.
TEST_F(StoreFixture, NotesFollowTheSameMediaOnly)
{
    // Three MiB from a fixed seed, so every run builds the same media and the same byte flips.
    QByteArray content(3 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator rng(21);
    for (auto &c : content)
        c = char(rng.bounded(256));
    // A copy of the content with the byte at one offset inverted.
    const auto flipped = [&](qsizetype at) {
        QByteArray changed = content;
        changed[at] = char(~changed[at]);
        return changed;
    };
    // Each case moves, renames or copies the media, possibly after changing it, then asks the
    // store to adopt. The flip at offset 1000 falls in the first MiB and the one at size − 1000 in
    // the last, while the inserted byte makes the file one longer; none of these may find the old
    // notes.
    const struct {
        const char *what;
        const char *newPath;
        bool copy;
        QByteArray newContent;
        bool olderReleaseFile; // no fingerprint until the file is opened
        bool found;
    } cases[] = {
        {"moved", "elsewhere/clip one.mov", false, content, false, true},
        {"renamed", "media/take 2.mov", false, content, true, true},
        {"copied", "media/copy.mov", true, content, false, true},
        {"changed in the first MiB", "media/take 2.mov", false, flipped(1000), false, false},
        {"changed in the last MiB", "media/take 2.mov", true, flipped(content.size() - 1000), false, false},
        {"one byte longer in the middle", "media/copy.mov", true, QByteArray(content).insert(content.size() / 2, 'x'), false, false},
    };
    const ReviewNotes notes{note(10, "first"), note(20, "second")};
    ASSERT_TRUE(QDir().mkpath(home.path() + "/elsewhere"));
    // A separate store root per case keeps notes and fingerprints from earlier cases out of the
    // search.
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.what);
        const ReviewStore store{home.path() + QStringLiteral("/store %1").arg(i)};
        const QString moved = home.path() + "/" + c.newPath;
        // Cases reuse new paths and earlier cases deleted the media, so both are reset before each
        // case.
        QFile::remove(moved);
        ASSERT_TRUE(testsupport::writeAll(media, content));
        const QString earlier = QFileInfo(media).canonicalFilePath();
        // The older layout is a notes file written directly with a fingerprint recorded
        // afterwards; the current one comes from update, which leaves both files.
        if (c.olderReleaseFile) {
            ASSERT_TRUE(QDir().mkpath(store.root));
            ASSERT_TRUE(testsupport::writeAll(store.noteFile(media), encodeNotes(notes)));
            store.recordFingerprint(media);
        } else {
            store.update(media, [&](ReviewNotes) { return notes; });
        }
        const QByteArray oldBytes = testsupport::readAll(store.noteFile(media));
        ASSERT_EQ(oldBytes, encodeNotes(notes));
        ASSERT_TRUE(QFileInfo::exists(store.fingerprintFile(media)));
        ASSERT_TRUE(testsupport::writeAll(moved, c.newContent));
        // The || runs the removal only when the case is not a copy, and the assertion fails if
        // that removal did not happen.
        ASSERT_TRUE(c.copy || QFile::remove(media));

        std::optional<FoundNotes> found;
        // Adoption must not throw even when nothing matches.
        ASSERT_NO_THROW(found = store.adoptNotesOfSameMedia(moved));
        ASSERT_EQ(found.has_value(), c.found);
        if (!found) {
            EXPECT_FALSE(QFileInfo::exists(store.noteFile(moved)));
            continue;
        }
        // earlierMedia is the canonical path captured before the move, and the stamp handed back
        // matches the new notes file's stamp.
        EXPECT_EQ(found->earlierMedia, earlier);
        EXPECT_EQ(found->stored.notes, notes);
        EXPECT_EQ(found->stored.stamp, store.stamp(moved));
        // The copy is byte for byte, and the new path gets its own fingerprint.
        EXPECT_EQ(testsupport::readAll(store.noteFile(moved)), oldBytes);
        EXPECT_TRUE(QFileInfo::exists(store.fingerprintFile(moved)));
        EXPECT_FALSE(store.adoptNotesOfSameMedia(moved)) << "found once, then they are its own";

        // After adoption the two lists are independent. A note added at the new path is absent at
        // the old one, and dropping the old path's first note leaves the new path with three.
        const ReviewNote added = note(30, "new path only");
        store.update(moved, [&](ReviewNotes n) { return n << added; });
        EXPECT_EQ(store.load(media), notes);
        store.update(media, [](ReviewNotes n) { return n.mid(1); });
        EXPECT_EQ(store.load(moved), notes + ReviewNotes{added});
    }
}

TEST_F(StoreFixture, LoadSortsStablyAndIgnoresExtraKeysWhichTheNextSaveDrops)
{
    ASSERT_TRUE(QDir().mkpath(store.root));
    // Two notes tie at time 10 behind one at 30, and one of them carries an unknown colour key.
    const QByteArray bytes =
        "[{\"id\":\"00000000-0000-4000-8000-000000000003\",\"time\":30,\"text\":\"c\"},"
        "{\"id\":\"00000000-0000-4000-8000-000000000001\",\"time\":10,\"text\":\"a1\",\"colour\":\"red\"},"
        "{\"id\":\"00000000-0000-4000-8000-000000000002\",\"time\":10,\"text\":\"a2\"}]";
    ASSERT_TRUE(testsupport::writeAll(store.noteFile(media), bytes));
    const ReviewNotes notes = store.load(media);
    ASSERT_EQ(notes.size(), 3);
    // Sorted by time, with ties kept in file order.
    EXPECT_EQ(notes[0].text, "a1");
    EXPECT_EQ(notes[1].text, "a2");
    EXPECT_EQ(notes[2].text, "c");
    // Saving re-encodes only the known keys, so colour disappears.
    store.save(notes, media);
    EXPECT_FALSE(testsupport::readAll(store.noteFile(media)).contains("colour"));
}

TEST_F(StoreFixture, UnreadableContentFailsAndIsPreserved)
{
    ASSERT_TRUE(QDir().mkpath(store.root));
    const QString file = store.noteFile(media);
    // Empty bytes, a time below zero, a time one past the 21474836470 maximum, and an object
    // instead of an array.
    const QList<QByteArray> bad{
        QByteArray(),
        "[{\"id\":\"00000000-0000-4000-8000-000000000001\",\"time\":-1,\"text\":\"x\"}]",
        "[{\"id\":\"00000000-0000-4000-8000-000000000001\",\"time\":21474836471,\"text\":\"x\"}]",
        "{\"notes\":[]}",
    };
    for (const QByteArray &bytes : bad) {
        ASSERT_TRUE(testsupport::writeAll(file, bytes));
        EXPECT_ANY_THROW(store.load(media)) << bytes.constData();
        // A failed load leaves the bytes exactly as they were.
        EXPECT_EQ(testsupport::readAll(file), bytes);
    }
    // An invalid time fails with a ReviewError carrying this message.
    try {
        ASSERT_TRUE(testsupport::writeAll(file, bad[1]));
        store.load(media);
    } catch (const ReviewError &e) {
        EXPECT_EQ(e.message, "A saved note has an invalid time.");
    }
    // The edges of the range are fine.
    ASSERT_TRUE(testsupport::writeAll(
        file, "[{\"id\":\"00000000-0000-4000-8000-000000000001\",\"time\":21474836470,\"text\":\"x\"},"
              "{\"id\":\"00000000-0000-4000-8000-000000000002\",\"time\":0,\"text\":\"y\"}]"));
    EXPECT_EQ(store.load(media).size(), 2);
    // A directory where the file should be is a failure, not an empty list.
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));
    EXPECT_THROW(store.load(media), std::system_error);
}

TEST_F(StoreFixture, GarbageOfSeveralMegabytesIsRefusedQuickly)
{
    ASSERT_TRUE(QDir().mkpath(store.root));
    const QString file = store.noteFile(media);
    // Four MiB of seeded random bytes, then three MiB of nested opening brackets; both must be
    // refused and the file left unchanged.
    QByteArray garbage(4 * 1024 * 1024, '\0');
    QRandomGenerator rng(7);
    for (auto &c : garbage)
        c = char(rng.bounded(256));
    QByteArray nested(3 * 1024 * 1024, '[');
    for (const QByteArray &bytes : {garbage, nested}) {
        ASSERT_TRUE(testsupport::writeAll(file, bytes));
        EXPECT_ANY_THROW(store.load(media));
        EXPECT_EQ(testsupport::readAll(file), bytes);
    }
}

TEST_F(StoreFixture, OddMediaPathsRoundTrip)
{
    // A leading dash, quotes, double spaces and a tab, and non-ASCII letters with an emoji; each
    // name must get its own notes back.
    const QStringList names{"-dash.mov", "quote\"s and 'apostrophes'.mkv", "spaces  and\ttab.mp4", "ünïcødé 😀.wav"};
    for (const QString &name : names) {
        const QString path = home.path() + "/media/" + name;
        ASSERT_TRUE(testsupport::writeAll(path, "x"));
        const ReviewNotes notes{note(5, name)};
        store.save(notes, path);
        EXPECT_EQ(store.load(path), notes) << name.toStdString();
    }
    // A file name that is not UTF-8 reaches us as a QString with U+FFFD in place of the bad bytes: it must not
    // fail or borrow the notes of an ordinary file. (Two such names differing only in those bytes share a file.)
    const QByteArray raw = QFile::encodeName(home.path() + "/media/") + QByteArray("bad\xff\xfe.mov");
    // Created through the C library so the raw bytes become the name unchanged.
    FILE *f = std::fopen(raw.constData(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_NE(store.noteFile(QFile::decodeName(raw)), store.noteFile(media));
    ::unlink(raw.constData()); // QTemporaryDir cannot name it to remove it
}

TEST_F(StoreFixture, SaveFailsWhenTheDirectoryCannotBeMade)
{
    // A regular file at data makes creating the store's parents fail, and save reports it as a
    // system_error.
    ASSERT_TRUE(testsupport::writeAll(home.path() + "/data", "a file in the way"));
    EXPECT_THROW(store.save({note(1, "x")}, media), std::system_error);
}

// A writer killed at any moment leaves the old list or the new one, never a mix, and no stray files.
TEST_F(StoreFixture, KilledWriterLeavesOldOrNewList)
{
    // A helper program built next to the tests saves lists in a loop until it is killed.
    const QString saver = QCoreApplication::applicationDirPath() + "/notes_save_loop";
    ASSERT_TRUE(QFileInfo(saver).isExecutable());
    // A fixed seed makes the kill delays the same on every run.
    QRandomGenerator rng(20261210);
    int sawFile = 0;
    int start = 1;
    for (int round = 0; round < 220; ++round) {
        QProcess child;
        child.start(saver, {store.root, media, QString::number(start)});
        ASSERT_TRUE(child.waitForStarted());
        QElapsedTimer wait;
        wait.start();
        // Kills come after 0 to 39 ms, so they land before, during and between writes.
        const int ms = int(rng.bounded(40));
        while (wait.elapsed() < ms)
            QThread::usleep(200);
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();

        ReviewNotes loaded;
        // Whatever the kill left must load.
        ASSERT_NO_THROW(loaded = store.load(media)) << "round " << round;
        if (!loaded.isEmpty()) {
            ++sawFile;
            // A complete list is one the helper wrote in full, equal to saveLoopNotes of its size.
            // The next child's start is size % 400 + 1, so 37 gives 38 and 400 wraps to 1.
            EXPECT_EQ(loaded, saveLoopNotes(int(loaded.size()))) << "round " << round;
            start = int(loaded.size()) % 400 + 1;
        }
        // The notes, their fingerprint and at most the one temporary file of the save that was cut short.
        const QStringList entries = QDir(store.root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        ASSERT_LE(entries.size(), 3) << entries.join(", ").toStdString();
    }
    // More than 100 of 220 rounds must find a file; otherwise the kills came too early to test
    // anything.
    EXPECT_GT(sawFile, 100);
    // The next completed save clears what the killed ones left.
    store.save(saveLoopNotes(3), media);
    // Two entries: the notes and the fingerprint.
    EXPECT_EQ(QDir(store.root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 2);
}

namespace {

// A 64 KB tmpfs for the store, where the test may mount one (root); unmounted when done.
struct SmallDisk {
    // Mount point for the tmpfs; the directory is created whether or not the mount succeeds.
    QString path;
    bool mounted = false;
    explicit SmallDisk(const QString &where) : path(where)
    {
        QDir().mkpath(path);
        // Only an effective root user tries the mount; otherwise mounted stays false and the test
        // using it skips.
        mounted = ::geteuid() == 0
                  && ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, "size=64k,mode=0700") == 0;
    }
    ~SmallDisk()
    {
        // MNT_DETACH unmounts lazily, so files still open don't make the unmount fail.
        if (mounted)
            ::umount2(QFile::encodeName(path).constData(), MNT_DETACH);
    }
};

// Saves `notes` in a forked child limited to `limit` bytes per file (SIGXFSZ ignored, so writes fail with
// EFBIG); returns the errno the save failed with, 0 when it succeeded.
int saveWithFileSizeLimit(const ReviewStore &store, const ReviewNotes &notes, const QString &media, rlim_t limit)
{
    // The limit is set in the child only, leaving the test process's own limits unchanged.
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &small);
        try {
            // The system_error's errno becomes the exit status, and any other exception exits 255.
            // _exit skips the exit handlers and test teardown copied from the parent.
            store.save(notes, media);
        } catch (const std::system_error &e) {
            ::_exit(e.code().value());
        } catch (...) {
            ::_exit(255);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal returns -1, which matches no errno.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// A write that fails part-way (file size limit, full disk) leaves the earlier file byte for byte and nothing
// beside it, and reports the system's own error.
TEST_F(StoreFixture, AFailedWriteLeavesTheOldFileByteForByte)
{
    // Twenty notes fit anywhere, while six hundred encode to more than 70 KB, too large for both
    // the 64 KB disk and the size limit.
    const ReviewNotes before = saveLoopNotes(20);
    const ReviewNotes bigger = saveLoopNotes(600); // larger than the 64 KB disk
    store.save(before, media);
    const QByteArray old = testsupport::readAll(store.noteFile(media));
    ASSERT_GT(encodeNotes(bigger).size(), 70 * 1024);

    // The limit is the old file's size plus 100 bytes: enough for the old list, not for the new
    // one.
    EXPECT_EQ(saveWithFileSizeLimit(store, bigger, media, rlim_t(old.size() + 100)), EFBIG);
    EXPECT_EQ(testsupport::readAll(store.noteFile(media)), old);
    // No temporary file is left beside them.
    EXPECT_EQ(QDir(store.root).entryList(QDir::Files | QDir::Hidden).size(), 2); // notes and fingerprint

    const SmallDisk disk(home.path() + "/small");
    if (!disk.mounted)
        GTEST_SKIP() << "a 64 KB tmpfs cannot be mounted here (needs root); the full-disk case is skipped";
    // A store on the tiny disk; the same notes for the same media encode to the same bytes as old.
    const ReviewStore full{disk.path + "/Review Notes"};
    full.save(before, media);
    try {
        full.save(bigger, media);
        ADD_FAILURE() << "a save larger than the disk succeeded";
    } catch (const std::system_error &e) {
        EXPECT_EQ(e.code().value(), ENOSPC);
        // The message is the system's own text for ENOSPC.
        EXPECT_EQ(e.code().message(), "No space left on device");
    }
    EXPECT_EQ(testsupport::readAll(full.noteFile(media)), old);
    EXPECT_EQ(QDir(full.root).entryList(QDir::Files | QDir::Hidden).size(), 2); // notes and fingerprint
}

// Two processes adding notes at once, each through a locked re-read: no note is lost and the file stays valid.
TEST_F(StoreFixture, TwoProcessesAddingAtOnceKeepEveryNote)
{
    // Each helper adds 100 notes whose texts are its prefix and a number.
    const QString saver = QCoreApplication::applicationDirPath() + "/notes_save_loop";
    std::array<QProcess, 2> writers;
    for (int i = 0; i < 2; ++i)
        writers[i].start(saver, {"add", store.root, media, "100", i ? "second" : "first"});
    for (QProcess &writer : writers) {
        // Two minutes per writer; a nonzero exit prints the helper's error output.
        ASSERT_TRUE(writer.waitForFinished(120000));
        EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().constData();
    }
    ReviewNotes loaded;
    ASSERT_NO_THROW(loaded = store.load(media));
    // Exactly 200 notes, and every "first" and "second" number from 0 to 99 is present, so neither
    // writer overwrote the other's additions.
    ASSERT_EQ(loaded.size(), 200);
    QSet<QString> texts;
    for (const ReviewNote &n : loaded)
        texts.insert(n.text);
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(texts.contains(QStringLiteral("first %1").arg(i))) << i;
        EXPECT_TRUE(texts.contains(QStringLiteral("second %1").arg(i))) << i;
    }
}
