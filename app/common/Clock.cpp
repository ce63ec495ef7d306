/*
 * Formats a media time as the elapsed clock, truncating it to whole seconds.
 */
#include "common/Clock.h"

QString formatClock(qint64 t)
{
    const qint64 s = t >= 0 ? t / 1000 : 0;
    // The hour form is chosen from the raw time, so 3,599,999 ms still gives "59:59".
    if (t >= 3'600'000)
        return QString::asprintf("%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                                 static_cast<long long>((s / 60) % 60), static_cast<long long>(s % 60));
    return QString::asprintf("%lld:%02lld", static_cast<long long>(s / 60), static_cast<long long>(s % 60));
}
