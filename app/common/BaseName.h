#pragma once

#include <QString>

// The file name of `path` without its last extension: "/m/movie.final.mkv" gives "movie.final". A leading dot
// does not start an extension, so ".hidden" stays whole.
QString baseName(const QString &path);
