#pragma once

#include <QString>

// The status while the review report is made.
inline const QString reportMakingStatus = QStringLiteral("Making the review report…");
