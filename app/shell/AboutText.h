#pragma once

#include <QString>

// The About box's informative text: this program's version, then libVLC's (null or empty when it gives none).
QString aboutText(const QString &version, const char *playerVersion);
