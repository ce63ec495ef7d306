/*
 * Helpers shared by the tests. They find build, source, asset and media locations from environment
 * variables, compare argument lists with golden files, swap an environment variable for a scope,
 * and run child programs with a timeout. The path lookups return nothing rather than failing, so a
 * test can skip when its input is absent. When OSTRIVAN_UPDATE_GOLDEN is "1", the golden
 * comparison writes the expected file into the source tree instead of comparing.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace testsupport {

QString buildDir() { return qEnvironmentVariable("OSTRIVAN_BUILD_DIR"); }
QString sourceDir() { return qEnvironmentVariable("OSTRIVAN_SOURCE_DIR"); }

namespace {
// Gives nothing when the variable is unset or empty, or when root/relativePath is not a regular
// file, so a directory counts as absent just like a missing file.
std::optional<QString> fileUnder(const char *variable, const QString &relativePath)
{
    const QString root = qEnvironmentVariable(variable);
    if (root.isEmpty())
        return std::nullopt;
    const QString path = root + QLatin1Char('/') + relativePath;
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}
} // namespace

std::optional<QString> testAsset(const QString &relativePath) { return fileUnder("OSTRIVAN_TEST_ASSETS", relativePath); }
std::optional<QString> testMedia(const QString &relativePath) { return fileUnder("OSTRIVAN_TEST_MEDIA", relativePath); }

void expectGolden(const QString &name, QStringList arguments, const QList<std::pair<QString, QString>> &placeholders)
{
    // Each pair is applied in order to every argument, so a later key can match text that an
    // earlier value put in.
    for (const auto &[varying, fixed] : placeholders)
        arguments.replaceInStrings(varying, fixed);
    // Arguments are joined with nothing between them so that a line break inside any one of them
    // fails here; the newline-joined text below would otherwise split it into two golden lines.
    EXPECT_FALSE(arguments.join(QString()).contains(QLatin1Char('\n'))) << "one argument per line cannot hold a line break";
    // A trailing newline ends the last line, so an empty argument list gives a single newline.
    const QByteArray text = arguments.join(QLatin1Char('\n')).toUtf8() + '\n';
    const QString path = sourceDir() + QStringLiteral("/tests/golden/") + name + QStringLiteral(".txt");
    // Update mode writes the file, creating its folder if needed, and returns without comparing.
    if (qEnvironmentVariable("OSTRIVAN_UPDATE_GOLDEN") == QLatin1String("1")) {
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()) && writeAll(path, text)) << "could not write " << path.toStdString();
        return;
    }
    ASSERT_TRUE(QFileInfo(path).isFile()) << path.toStdString() << " is missing (OSTRIVAN_UPDATE_GOLDEN=1 writes it)";
    // As text, so that a difference shows as a diff of lines.
    EXPECT_EQ(readAll(path).toStdString(), text.toStdString()) << "golden file " << path.toStdString();
}

ScopedEnv::ScopedEnv(const char *name, const std::optional<QByteArray> &value) : name(name)
{
    // An unset variable leaves saved empty, so the destructor unsets it again rather than setting
    // it to an empty value.
    if (qEnvironmentVariableIsSet(name))
        saved = qgetenv(name);
    set(value);
}

void ScopedEnv::set(const std::optional<QByteArray> &value) const
{
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

ProcessResult runProgram(const QString &program, const QStringList &arguments, int timeoutMs,
                         const QProcessEnvironment &environment)
{
    ProcessResult result;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // A program that cannot start gives the default result: exit code -1, not crashed, no output.
    if (!process.waitForStarted(timeoutMs))
        return result;
    // Closing standard input gives a child that reads it end of file instead of a wait until the
    // timeout.
    process.closeWriteChannel();
    // On timeout the child is killed and reaped, and the run counts as crashed whatever its exit
    // code.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.crashed = true;
    }
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    result.crashed = result.crashed || process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    return result;
}

bool ffmpeg(const QStringList &arguments)
{
    const ProcessResult r = runProgram(QStringLiteral("ffmpeg"),
                                       QStringList{"-nostdin", "-y", "-loglevel", "error"} + arguments);
    return !r.crashed && r.exitCode == 0;
}

// QDir::Hidden is needed because the names begin with a dot.
QStringList scratchEntries(const QString &folder)
{
    return QDir(folder).entryList({".ostrivan-*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when the whole buffer was written; a short write counts as failure.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace testsupport
