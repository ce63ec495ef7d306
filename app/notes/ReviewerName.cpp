/*
 * Keeps the reviewer's name in the viewer settings, cut to maxAuthorLength, and gives the
 * account's own name as a fallback.
 */
#include "notes/ReviewerName.h"

#include "common/ViewerSettings.h"
#include "notes/NotesCodec.h"

#include <pwd.h>
#include <unistd.h>

namespace {
const QString key = QStringLiteral("reviewer/name");
} // namespace

std::optional<QString> storedReviewerName()
{
    const QVariant value = viewerSettings()->value(key);
    // A key never set gives nothing, unlike a stored empty name.
    if (!value.isValid())
        return std::nullopt;
    return value.toString().left(maxAuthorLength);
}

void storeReviewerName(const QString &name)
{
    viewerSettings()->setValue(key, name.simplified().left(maxAuthorLength));
}

void forgetReviewerName()
{
    viewerSettings()->remove(key);
}

QString accountName()
{
    // The first field of the GECOS entry is the full name, by convention.
    if (const passwd *entry = getpwuid(getuid())) {
        // "Full Name,Room 4" gives "Full Name".
        const QString full = QString::fromLocal8Bit(entry->pw_gecos).section(QLatin1Char(','), 0, 0).simplified();
        return full.isEmpty() ? QString::fromLocal8Bit(entry->pw_name) : full;
    }
    // With no password entry for the user, the USER variable is used.
    return qEnvironmentVariable("USER");
}
