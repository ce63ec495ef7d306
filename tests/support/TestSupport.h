#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QList>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <utility>

// Readable QString values in test failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace testsupport {

// Directories and files of the build and source trees, as CTest passes them.
QString buildDir();
QString sourceDir();

// A file under the shared test assets, or nothing when it is absent (the caller skips).
std::optional<QString> testAsset(const QString &relativePath);
// A clip that CTest's test-media fixture (TestMedia.cpp) made, or nothing outside CTest.
std::optional<QString> testMedia(const QString &relativePath);

// Compares `arguments` with tests/golden/<name>.txt (one argument per line) byte for byte, after turning each
// key of `placeholders` into its value. OSTRIVAN_UPDATE_GOLDEN=1 writes the file instead.
void expectGolden(const QString &name, QStringList arguments, const QList<std::pair<QString, QString>> &placeholders = {});

// Sets (or, given nothing, unsets) an environment variable until the guard goes, then puts back the old value.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const std::optional<QByteArray> &value);
    ~ScopedEnv() { set(saved); }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;
    void set(const std::optional<QByteArray> &value) const;

private:
    const char *name;
    std::optional<QByteArray> saved;
};

struct ProcessResult {
    int exitCode = -1;
    bool crashed = false;
    QByteArray out;
    QByteArray err;
};

// Runs a program directly (no shell) and waits for it.
ProcessResult runProgram(const QString &program, const QStringList &arguments, int timeoutMs = 120000,
                         const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

// Runs FFmpeg quietly with the given arguments (after "-y -loglevel error"); true on exit status 0.
bool ffmpeg(const QStringList &arguments);

// The scratch directories (".ostrivan-*") the code under test left in `folder`.
QStringList scratchEntries(const QString &folder);

QByteArray readAll(const QString &path);
bool writeAll(const QString &path, const QByteArray &bytes);

// Runs `action` and checks that it throws an `Error` whose message is `message`.
template <typename Error, typename Action>
void expectError(Action &&action, const QString &message)
{
    try {
        action();
        ADD_FAILURE() << "nothing thrown; expected " << message.toStdString();
    } catch (const Error &e) {
        EXPECT_EQ(e.message, message);
    }
}

} // namespace testsupport

// Skips the current test with a message when a shared test asset is missing.
#define OV_REQUIRE_ASSET(var, relative)                                                                     \
    const auto var##Found = ::testsupport::testAsset(relative);                                             \
    if (!var##Found)                                                                                        \
        GTEST_SKIP() << "shared test asset " << (relative) << " is absent; skipping";                       \
    const QString var = *var##Found

// Skips the current test when the media the test-media fixture makes is absent (a run outside CTest).
// `found` is anything that tests true when the media is there: `var` is what it holds.
#define OV_REQUIRE_MEDIA(var, found)                                                                        \
    const auto var##Found = (found);                                                                        \
    if (!var##Found)                                                                                        \
        GTEST_SKIP() << "test media is absent: run through CTest, whose test-media fixture makes it";       \
    [[maybe_unused]] const auto var = *var##Found
