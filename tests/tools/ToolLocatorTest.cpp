/*
 * Tests how FFmpeg and the helper engines are located. ffmpegCandidates lists the OSTRIVAN_FFMPEG
 * value first, then fixed places. firstAcceptedTool keeps the first absolute candidate that passes
 * an injected executable test. findFFmpeg applies this to the real environment. effectRenderFrom
 * and speechEngineFrom turn a found FFmpeg and resource directory into tool paths or a
 * missing-tool message. executableAmong fakes the executable test from a fixed set, so the search
 * order is checked without real files.
 */
#include "tools/ToolFinder.h"
#include "tools/ToolLocator.h"

#include "ToolScripts.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

namespace {
// The expected fixed places for home "/home/r", in search order; the third entry comes from the
// home argument.
const QStringList fixedPlaces{"/opt/homebrew/bin/ffmpeg", "/usr/local/bin/ffmpeg", "/home/r/.local/bin/ffmpeg",
                              "/opt/local/bin/ffmpeg", "/usr/bin/ffmpeg"};

// The predicate is true only for exact strings in `paths`. The set is captured by value, so the
// lambda outlives its argument.
std::function<bool(const QString &)> executableAmong(const QStringList &paths)
{
    const QSet<QString> set(paths.begin(), paths.end());
    return [set](const QString &path) { return set.contains(path); };
}
} // namespace

TEST(ToolLocator, CandidatesPutTheVariableFirstAndTheDistributionLast)
{
    // With the variable unset, the candidates are just the five fixed places.
    EXPECT_EQ(ffmpegCandidates(std::nullopt, "/home/r"), fixedPlaces);
    // A set variable is prepended, giving six candidates.
    EXPECT_EQ(ffmpegCandidates(QString("/x/ffmpeg"), "/home/r"), QStringList{"/x/ffmpeg"} + fixedPlaces);
    // Set but empty is still a candidate (it is skipped later, not dropped here).
    EXPECT_EQ(ffmpegCandidates(QString(""), "/home/r").size(), 6);
}

TEST(ToolLocator, TheVariableWinsOnlyWhenAbsoluteAndExecutable)
{
    // The bare name, tilde path and empty value pass this predicate too. Their skipping below
    // therefore comes from the absolute-path rule.
    const auto all = executableAmong({"/x/ffmpeg", "/opt/homebrew/bin/ffmpeg", "/usr/local/bin/ffmpeg",
                                      "/usr/bin/ffmpeg", "ffmpeg", "~/bin/ffmpeg", ""});
    EXPECT_EQ(firstAcceptedTool(ffmpegCandidates(QString("/x/ffmpeg"), "/home/r"), all), "/x/ffmpeg");
    // A bare name, a tilde path and an empty value are skipped even when the test would pass for them.
    for (const QString value : {"ffmpeg", "~/bin/ffmpeg", ""})
        EXPECT_EQ(firstAcceptedTool(ffmpegCandidates(value, "/home/r"), all), "/opt/homebrew/bin/ffmpeg") << value.toStdString();
    // A non-executable value is skipped; the fixed places follow in order.
    const auto fixedOnly = executableAmong({"/usr/local/bin/ffmpeg", "/usr/bin/ffmpeg"});
    // /x/ffmpeg and /opt/homebrew/bin/ffmpeg fail the predicate, so /usr/local/bin/ffmpeg, third
    // in the list, is chosen.
    EXPECT_EQ(firstAcceptedTool(ffmpegCandidates(QString("/x/ffmpeg"), "/home/r"), fixedOnly), "/usr/local/bin/ffmpeg");
    // The home entry wins over /usr/bin because it comes earlier in fixedPlaces.
    EXPECT_EQ(firstAcceptedTool(fixedPlaces, executableAmong({"/home/r/.local/bin/ffmpeg", "/usr/bin/ffmpeg"})),
              "/home/r/.local/bin/ffmpeg");
    EXPECT_EQ(firstAcceptedTool(fixedPlaces, executableAmong({"/usr/bin/ffmpeg"})), "/usr/bin/ffmpeg");
    // When no candidate passes, the result is an empty optional.
    EXPECT_FALSE(firstAcceptedTool(fixedPlaces, executableAmong({})));
}

TEST(ToolLocator, ExecutableTestNeedsARegularFileWithExecutePermission)
{
    QTemporaryDir dir;
    // writeScript gives the owner execute permission; `plain` below is created without it.
    const QString script = writeScript(dir.path(), "tool", "exit 0");
    const QString plain = dir.filePath("plain");
    ASSERT_TRUE(QFile(script).exists());
    // Opening for writing creates an empty file; pathExists at the end confirms it exists.
    QFile(plain).open(QIODevice::WriteOnly);
    EXPECT_TRUE(isExecutableFile(script));
    EXPECT_FALSE(isExecutableFile(plain));
    EXPECT_FALSE(isExecutableFile(dir.path())); // a searchable directory is not a program
    EXPECT_FALSE(isExecutableFile(dir.filePath("absent")));
    // pathExists accepts any existing entry, directories included, unlike isExecutableFile.
    EXPECT_TRUE(pathExists(plain));
    EXPECT_TRUE(pathExists(dir.path()));
    EXPECT_FALSE(pathExists(dir.filePath("absent")));
}

TEST(ToolLocator, FindFFmpegReadsTheVariableVerbatim)
{
    QTemporaryDir dir;
    // The space in the name checks that the value is used as one whole path.
    const QString fake = writeScript(dir.path(), "my ffmpeg", "exit 0");
    const testsupport::ScopedEnv variable("OSTRIVAN_FFMPEG", QFile::encodeName(fake));
    EXPECT_EQ(findFFmpeg(), fake);
    variable.set(QFile::encodeName(" " + fake)); // no trimming
    // The padded value is no path at all, so the search goes on as if the variable were unset.
    EXPECT_EQ(findFFmpeg(), firstAcceptedTool(ffmpegCandidates(std::nullopt, QDir::homePath()), isExecutableFile));
    // Dropping the leading slash makes the path relative, so it must not be returned.
    variable.set(QFile::encodeName(fake).mid(1)); // relative
    EXPECT_NE(findFFmpeg(), fake.mid(1));
}

TEST(ToolLocator, EffectRenderNamesTheDenoiserWithoutTestingIt)
{
    // Without FFmpeg there is no result, only the FFmpeg message.
    const auto none = effectRenderFrom(std::nullopt, QString("/res"));
    EXPECT_FALSE(none.value);
    EXPECT_EQ(none.message, ffmpegMissingMessage);

    const auto found = effectRenderFrom(QString("/usr/bin/ffmpeg"), QString("/res"));
    ASSERT_TRUE(found.value);
    EXPECT_FALSE(found.message);
    EXPECT_EQ(found.value->ffmpeg, "/usr/bin/ffmpeg");
    // The denoiser path is built under resource/Engines even though "/res" does not exist.
    EXPECT_EQ(found.value->denoiser, "/res/Engines/ostrivan-denoise");
    EXPECT_EQ(found.value->demuxers, "mov,matroska,avi,wav,aiff,mp3,flac,ogg,aac,mpegts,asf");

    // Missing resources still give a result; only the denoiser is left empty.
    const auto noResources = effectRenderFrom(QString("/usr/bin/ffmpeg"), std::nullopt);
    ASSERT_TRUE(noResources.value);
    EXPECT_FALSE(noResources.value->denoiser);
}

TEST(ToolLocator, SpeechEngineChecksFFmpegFirstThenTheEngineFiles)
{
    QTemporaryDir res;
    ASSERT_TRUE(QDir(res.path()).mkpath("Engines"));
    const QString engines = res.filePath("Engines");
    const QString ffmpeg = "/usr/bin/ffmpeg";
    const QString speechMissing = speechEngineMissingMessage;

    // Nothing there: FFmpeg's message comes first.
    auto result = speechEngineFrom(std::nullopt, res.path(), isExecutableFile, pathExists);
    // FFmpeg is checked before the engine files.
    EXPECT_FALSE(result.value);
    EXPECT_EQ(result.message, ffmpegMissingMessage);

    result = speechEngineFrom(ffmpeg, res.path(), isExecutableFile, pathExists);
    EXPECT_FALSE(result.value);
    // FFmpeg is present but Engines is empty, so the speech engine message is reported.
    EXPECT_EQ(result.message, speechMissing);

    // whisper-cli present but not executable.
    QFile whisper(engines + "/whisper-cli");
    ASSERT_TRUE(whisper.open(QIODevice::WriteOnly));
    whisper.close();
    // The model now exists, but whisper-cli lacks execute permission, so the speech engine still
    // counts as missing.
    QFile(engines + "/ggml-tiny.bin").open(QIODevice::WriteOnly);
    result = speechEngineFrom(ffmpeg, res.path(), isExecutableFile, pathExists);
    EXPECT_EQ(result.message, speechMissing);

    // Adding owner execute completes the engine.
    whisper.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    result = speechEngineFrom(ffmpeg, res.path(), isExecutableFile, pathExists);
    ASSERT_TRUE(result.value);
    EXPECT_FALSE(result.message);
    EXPECT_EQ(result.value->ffmpeg, ffmpeg);
    EXPECT_EQ(result.value->whisper, engines + "/whisper-cli");
    EXPECT_EQ(result.value->model, engines + "/ggml-tiny.bin");

    // The model missing again.
    QFile::remove(engines + "/ggml-tiny.bin");
    // Without the model file, the speech engine message returns.
    EXPECT_EQ(speechEngineFrom(ffmpeg, res.path(), isExecutableFile, pathExists).message, speechMissing);

    // No resource directory: nothing, silently.
    result = speechEngineFrom(ffmpeg, std::nullopt, isExecutableFile, pathExists);
    // With no resource directory there is no result and no message.
    EXPECT_FALSE(result.value);
    EXPECT_FALSE(result.message);
}
