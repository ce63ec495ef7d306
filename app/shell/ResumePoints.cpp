/*
 * Keeps resume points in the viewer settings as one string list of "hash milliseconds" entries,
 * newest first, keyed by a SHA-1 of each file's path. Storing removes the file's old entry,
 * prepends the new one and cuts the list to keptResumePoints.
 */
#include "shell/ResumePoints.h"

#include "common/ViewerSettings.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QStringList>

namespace {
const QString key = QStringLiteral("resume/points");
constexpr qint64 endMarginMs = 5000;

// A hash, so the settings file does not list the paths of everything the reviewer opened.
QString fileKey(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // A file that no longer exists has no canonical path, so its absolute path is hashed instead.
    const QByteArray bytes = (canonical.isEmpty() ? info.absoluteFilePath() : canonical).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

// Entries are "hash milliseconds", most recent first.
QStringList withoutFile(const QStringList &entries, const QString &file)
{
    QStringList kept;
    for (const QString &entry : entries)
        if (entry.section(QLatin1Char(' '), 0, 0) != file)
            kept << entry;
    return kept;
}
} // namespace

std::optional<qint64> resumePoint(qint64 leftAtMs, qint64 lengthMs)
{
    if (leftAtMs <= 0)
        return std::nullopt;
    // E.g. for a 200000 ms file, anything from 190000 ms (95 %) on gives nothing, since the 5 s
    // margin starts only at 195000. With a length of 0 or less, only a positive leftAtMs counts.
    if (lengthMs > 0 && (leftAtMs >= lengthMs - endMarginMs || leftAtMs * 100 >= lengthMs * 95))
        return std::nullopt;
    return leftAtMs;
}

std::optional<qint64> storedResumePoint(const QString &path)
{
    const QString file = fileKey(path);
    for (const QString &entry : viewerSettings()->value(key).toStringList()) {
        if (entry.section(QLatin1Char(' '), 0, 0) != file)
            continue;
        bool ok = false;
        const qint64 t = entry.section(QLatin1Char(' '), 1, 1).toLongLong(&ok);
        // The first matching entry decides. A malformed or non-positive stored time gives nothing.
        return ok && t > 0 ? std::optional(t) : std::nullopt;
    }
    return std::nullopt;
}

void storeResumePoint(const QString &path, std::optional<qint64> point)
{
    const auto settings = viewerSettings();
    const QString file = fileKey(path);
    QStringList entries = withoutFile(settings->value(key).toStringList(), file);
    if (point)
        entries.prepend(file + QLatin1Char(' ') + QString::number(*point));
    settings->setValue(key, entries.mid(0, keptResumePoints));
}

void forgetResumePoints()
{
    viewerSettings()->remove(key);
}
