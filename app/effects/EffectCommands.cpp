/*
 * Builds the command lines for one effect render. effectInputArguments gives the shared head:
 * quiet, refusing to overwrite, local demuxers only, and for a preview a seek and a length cap.
 * effectRenderSteps adds the output side by render path. A picture effect is one FFmpeg run to an
 * MP4 and a sound effect is one run to a 16-bit 48 kHz WAV. The cleanup takes three steps that
 * pass raw PCM files through the denoiser.
 */
#include "effects/EffectCommands.h"

#include "common/TimeForms.h"
#include "tools/FFmpegArguments.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Quiet, and never overwriting: every output here is a new file.
QStringList quietHead()
{
    return ffmpegQuietHead() << QStringLiteral("-n");
}
} // namespace

QStringList effectInputArguments(const QString &demuxers, const QString &source, qint64 startMs, RenderMode mode)
{
    QStringList arguments = quietHead() << ffmpegLocalInput(demuxers);
    // "-ss" before "-i" seeks the input, and "-t" after it caps what is read at previewSeconds; an
    // export gets neither and reads the whole source.
    if (mode == RenderMode::preview)
        arguments << "-ss" << formatSeconds(startMs);
    arguments << "-i" << source;
    if (mode == RenderMode::preview)
        arguments << "-t" << QString::number(previewSeconds);
    return arguments;
}

QList<RenderStep> effectRenderSteps(MediaEffect effect, const QString &source, const QString &output, qint64 startMs,
                                    RenderMode mode, const QString &demuxers)
{
    const QStringList input = effectInputArguments(demuxers, source, startMs, mode);
    switch (effectRenderPath(effect)) {
    case RenderPath::picture: {
        QStringList arguments = input;
        // Every picture entry has a filter, so the chain is that filter followed by evenFramePad,
        // run as one filter graph.
        arguments << ffmpegPictureAndSoundMaps() << "-vf"
                  << effectFilter(effect).value_or(QString()) + QLatin1Char(',') + evenFramePad
                  << h264Mp4Tail(output, {QStringLiteral("-b:a"), QStringLiteral("192k")},
                                 mode == RenderMode::preview ? previewPreset : exportPreset);
        return {{RenderProgram::ffmpeg, arguments}};
    }
    case RenderPath::sound: {
        QStringList arguments = input;
        arguments << "-map" << "0:a:0" << "-vn" << "-af" << effectFilter(effect).value_or(QString()) << "-ar" << "48000"
                  << "-c:a" << "pcm_s16le" << output;
        return {{RenderProgram::ffmpeg, arguments}};
    }
    case RenderPath::denoise: {
        // The two raw files use fixed names in the output's directory. The decode writes mono
        // 16-bit 48 kHz samples to original.pcm, the denoiser turns them into clean.pcm, and the
        // wrap reads them back with the same format to write the WAV.
        const QDir directory = QFileInfo(output).dir();
        const QString original = directory.filePath("original.pcm");
        const QString clean = directory.filePath("clean.pcm");
        QStringList decode = input;
        decode << "-map" << "0:a:0" << "-vn" << "-ar" << "48000" << "-ac" << "1" << "-f" << "s16le" << original;
        QStringList wrap = quietHead();
        wrap << "-f" << "s16le" << "-ar" << "48000" << "-ac" << "1" << "-i" << clean << "-c:a" << "pcm_s16le" << output;
        return {{RenderProgram::ffmpeg, decode}, {RenderProgram::denoiser, {original, clean}}, {RenderProgram::ffmpeg, wrap}};
    }
    }
    // Reached only for a value outside RenderPath; an empty list means no program runs.
    return {};
}
