/*
 * Tests the helpers that take files into the viewer. A drop yields a path only for exactly one
 * existing local file that is not a directory. Resume points are kept only away from both ends of
 * a clip, and only for a bounded set of recently left files. The plugin entry is read from
 * Info.ini only when it is a single string. Names whose bytes are not UTF-8 map to distinct paths
 * that reach their own files. Each test builds its files in its own QTemporaryDir.
 */
#include "notes/ReviewStore.h"
#include "shell/DroppedFile.h"
#include "shell/ResumePoints.h"
#include "common/MediaAlias.h"
#include "playback/PluginPath.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <QTemporaryDir>
#include <fcntl.h>
#include <unistd.h>

TEST(DroppedFile, OnlyOneExistingLocalFile)
{
    QTemporaryDir dir;
    const QString a = dir.path() + "/a clip.mov";
    const QString b = dir.path() + "/b.wav";
    ASSERT_TRUE(testsupport::writeAll(a, "x"));
    ASSERT_TRUE(testsupport::writeAll(b, "y"));

    // The name contains a space, and the path still comes back unchanged.
    EXPECT_EQ(droppedFile({QUrl::fromLocalFile(a)}), a);
    // No file results from an empty drop, two files, a directory, a missing path, a remote URL or
    // an empty URL.
    EXPECT_FALSE(droppedFile({}));
    EXPECT_FALSE(droppedFile({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)}));
    EXPECT_FALSE(droppedFile({QUrl::fromLocalFile(dir.path())}));
    EXPECT_FALSE(droppedFile({QUrl::fromLocalFile(dir.path() + "/missing.mp4")}));
    EXPECT_FALSE(droppedFile({QUrl("https://example.invalid/a.mp4")}));
    EXPECT_FALSE(droppedFile({QUrl()}));
}

TEST(ResumePoints, NotAtTheStartNorNearTheEndAndOnlyForTheLatestFiles)
{
    // Zero and negative times never resume. The cut-off is whichever comes first: 5 s before the
    // end, or 95 % of the length. For 60'000 that is 55'000, not 57'000. For 3'600'000 it is
    // 3'420'000, not 3'595'000. For 6'000 it is 1'000, so 600 still resumes. A length of 0 means
    // unknown, so 5'000 resumes.
    const struct {
        qint64 leftAt, length;
        std::optional<qint64> resumes;
    } cases[] = {
        {0, 60'000, std::nullopt},         {-1, 60'000, std::nullopt},       {1, 60'000, 1},
        {54'999, 60'000, 54'999},          {55'000, 60'000, std::nullopt},   // the last 5 s
        {3'419'999, 3'600'000, 3'419'999}, {3'420'000, 3'600'000, std::nullopt}, // past 95 %
        {600, 6'000, 600},                 {1'000, 6'000, std::nullopt},     {5'000, 0, 5'000}, // length unknown
    };
    for (const auto &c : cases)
        EXPECT_EQ(resumePoint(c.leftAt, c.length), c.resumes) << c.leftAt << " of " << c.length;

    // Clears stored points before use so earlier runs cannot leave entries behind; it is called
    // again at the end for the tests that follow.
    forgetResumePoints();
    QTemporaryDir dir;
    const QString a = dir.filePath("a.mov"), b = dir.filePath("b.mov");
    ASSERT_TRUE(testsupport::writeAll(a, "a") && testsupport::writeAll(b, "b"));
    storeResumePoint(a, 1500);
    EXPECT_EQ(storedResumePoint(a), 1500);
    // The "/./" spelling must find the same entry as the plain path.
    EXPECT_EQ(storedResumePoint(dir.path() + "/./a.mov"), 1500) << "the same file by another path";
    EXPECT_FALSE(storedResumePoint(b));
    storeResumePoint(b, 2500);
    // Storing no value removes the entry for a while b stays.
    storeResumePoint(a, std::nullopt);
    EXPECT_FALSE(storedResumePoint(a));
    EXPECT_EQ(storedResumePoint(b), 2500);
    // After this loop there are keptResumePoints newer entries, so b, the oldest one left, is
    // pushed out while the newest other survives.
    for (int i = 0; i < keptResumePoints; ++i)
        storeResumePoint(dir.filePath(QString("other %1.mov").arg(i)), 1000 + i);
    EXPECT_FALSE(storedResumePoint(b)) << "the least recently left goes";
    EXPECT_EQ(storedResumePoint(dir.filePath(QString("other %1.mov").arg(keptResumePoints - 1))),
              1000 + keptResumePoints - 1);
    forgetResumePoints();
}

TEST(PluginPath, ReadsTheEntryOnlyWhenItIsOneString)
{
    QTemporaryDir dir;
    EXPECT_FALSE(vlcPluginEntry(dir.path())) << "no Info.ini";

    ASSERT_TRUE(testsupport::writeAll(dir.path() + "/Info.ini", "Other=1\n"));
    EXPECT_FALSE(vlcPluginEntry(dir.path())) << "no key";

    ASSERT_TRUE(testsupport::writeAll(dir.path() + "/Info.ini", "OstrivanVLCPlugins=/opt/vlc/plugins\n"));
    EXPECT_EQ(vlcPluginEntry(dir.path()), QString("/opt/vlc/plugins"));

    // A comma-separated value is read as a list rather than one string, and so gives no entry.
    ASSERT_TRUE(testsupport::writeAll(dir.path() + "/Info.ini", "OstrivanVLCPlugins=/a, /b\n"));
    EXPECT_FALSE(vlcPluginEntry(dir.path())) << "a list is not a string";
}

// Two files whose names differ only in bytes that are no UTF-8: each stays its own file, by path, by drop and
// in the notes store, and shows its name with a replacement character.
TEST(MediaAlias, NamesThatAreNoUtf8ReachTheirOwnFiles)
{
    QTemporaryDir dir;
    const QByteArray base = QFile::encodeName(dir.path()) + "/take-";
    // Two names that differ only in one byte before the extension, and neither byte is valid
    // UTF-8.
    const QByteArray names[] = {base + "\xff.mov", base + "\xfe.mov"};
    for (const QByteArray &name : names) {
        // Raw POSIX calls are used because only byte paths can name these files. O_EXCL fails if
        // the file is already there. Each file holds its own name, so reading it back shows which
        // file a path reached.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, name.constData(), size_t(name.size())), name.size());
        ::close(fd);
    }
    // The alias for a byte name must differ between the two files and come back the same on a
    // second call.
    const QString first = mediaPathFromBytes(names[0]);
    const QString second = mediaPathFromBytes(names[1]);
    EXPECT_NE(first, second);
    EXPECT_EQ(mediaPathFromBytes(names[0]), first) << "one alias per file";
    for (const auto &[path, name] : {std::pair{first, names[0]}, std::pair{second, names[1]}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(file.readAll(), name);
        // Both show the same display name with U+FFFD, so only the alias tells them apart.
        EXPECT_EQ(mediaDisplayName(path), QString::fromUtf8("take-\uFFFD.mov"));
        EXPECT_EQ(canonicalMediaPath(path), name) << "notes are kept under the file's own bytes";
        // The drop URL is built from the percent-encoded bytes with '/' left literal, and
        // droppedFile must map it back to the same alias.
        const QUrl dropped(QString::fromLatin1("file://" + name.toPercentEncoding("/")));
        EXPECT_EQ(droppedFile({dropped}), path);
    }
    ReviewStore store{dir.path() + "/notes"};
    // Each file must get its own note file in the store.
    EXPECT_NE(store.noteFile(first), store.noteFile(second));
    // A name that is valid UTF-8, here a relative one, passes through unchanged.
    EXPECT_EQ(mediaPathFromBytes("plain/name.mov"), QString("plain/name.mov"));
    for (const QByteArray &name : names)
        ::unlink(name.constData()); // QTemporaryDir cannot name them
}
