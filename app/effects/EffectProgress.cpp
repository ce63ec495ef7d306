#include "effects/EffectProgress.h"

#include <QDir>
#include <QFileInfo>

namespace {
constexpr int soundRate = 48000; // every sound effect's output rate
constexpr int sampleBytes = 2;   // 16-bit samples

// The cleanup's three programs by their share of its time: 2 min of sound took 2.1 s to decode, 33 s to
// clean and 1.1 s to wrap on a 2-core machine.
constexpr double decodeShare = 0.07;
constexpr double cleanShare = 0.88;
constexpr double wrapShare = 0.05;
} // namespace

QList<ProgressStep> effectProgressSteps(MediaEffect effect, const QString &output, qint64 durationMs, RenderMode mode)
{
    if (mode == RenderMode::preview || durationMs <= 0)
        return {};
    switch (effectRenderPath(effect)) {
    case RenderPath::picture:
        return {{output, bitRateBytes(durationMs, effectVideoBitRate + effectAudioBitRate), 0, 0, 1, true}};
    case RenderPath::sound:
        // The source's channel count is kept, so the size follows from the header FFmpeg writes first.
        return {{output, 0, durationMs, 0, 1, true}};
    case RenderPath::denoise: {
        const QDir directory = QFileInfo(output).dir();
        const qint64 samples = pcmBytes(durationMs, soundRate, 1, sampleBytes);
        return {{directory.filePath("original.pcm"), samples, 0, 0, decodeShare, true},
                {directory.filePath("clean.pcm"), samples, 0, decodeShare, cleanShare, true},
                {output, samples + wavHeaderBytes, 0, decodeShare + cleanShare, wrapShare, true}};
    }
    }
    return {};
}
