#include "speech/SpeechProgress.h"

namespace {
constexpr int extractionRate = 16000;
constexpr qint64 clipVideoBitRate = 8'000'000;
// FFmpeg's AAC encoder, given no rate, takes about 128 kb/s for stereo (less for mono): a small part either way.
constexpr qint64 clipAudioBitRate = 128'000;
} // namespace

ProgressStep extractionProgress(const QString &wav, qint64 durationMs)
{
    if (durationMs <= 0)
        return {};
    return {wav, pcmBytes(durationMs, extractionRate, 1, 2) + wavHeaderBytes, 0, 0, 1, false};
}

ProgressStep clipExportProgress(const QString &output, qint64 start, qint64 end)
{
    if (end <= start)
        return {};
    return {output, bitRateBytes(end - start, clipVideoBitRate + clipAudioBitRate), 0, 0, 1, true};
}
