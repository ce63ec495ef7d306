#pragma once

#include <QStringList>

// The Open panel's name filters: common video and audio files first, then every file.
QStringList mediaNameFilters();
