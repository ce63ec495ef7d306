#pragma once

#include <QString>
#include <atomic>
#include <optional>
#include <vector>

// Every frame's start in `path`'s picture stream, in µs from its first frame as our decoder names them, in
// order, read from the container's packets without decoding. Nothing when the file has no picture, a packet
// carries no time, or `stop` was set meanwhile.
std::optional<std::vector<qint64>> readFrameStarts(const QString &path, const std::atomic<bool> &stop);
