/*
 * Turns a search for external programs into the tool locations the effects and speech tools use.
 * ffmpegCandidates lists FFmpeg paths in the order they are tried, and firstAcceptedTool picks the
 * first absolute one that passes a test the caller supplies. effectRenderFrom and speechEngineFrom
 * then build either an EffectRender or SpeechEngine value or the message to show instead.
 * speechEngineFrom runs effectRenderFrom first, so a missing FFmpeg stops both lookups with the
 * same message.
 */
#include "tools/ToolLocator.h"

#include "tools/FFmpegArguments.h"

#include <QDir>

// `home` only builds the ~/.local/bin entry. A variable that is set but empty still goes first as
// an empty string, and firstAcceptedTool then skips it because it does not start with '/'.
QStringList ffmpegCandidates(const std::optional<QString> &variable, const QString &home)
{
    QStringList candidates;
    if (variable)
        candidates << *variable;
    candidates << QStringLiteral("/opt/homebrew/bin/ffmpeg") << QStringLiteral("/usr/local/bin/ffmpeg")
               << QDir(home).filePath(QStringLiteral(".local/bin/ffmpeg")) << QStringLiteral("/opt/local/bin/ffmpeg")
               << QStringLiteral("/usr/bin/ffmpeg");
    return candidates;
}

std::optional<QString> firstAcceptedTool(const QStringList &candidates,
                                         const std::function<bool(const QString &)> &isExecutable)
{
    for (const QString &candidate : candidates) {
        // Used verbatim: no tilde expansion and no search path, so anything relative is skipped.
        if (candidate.startsWith(QLatin1Char('/')) && isExecutable(candidate))
            return candidate;
    }
    return std::nullopt;
}

ToolLookup<EffectRender> effectRenderFrom(const std::optional<QString> &ffmpeg,
                                          const std::optional<QString> &resourceDirectory)
{
    // Without FFmpeg nothing else is looked at, and the result carries ffmpegMissingMessage.
    if (!ffmpeg)
        return {std::nullopt, ffmpegMissingMessage};
    EffectRender tools{*ffmpeg, std::nullopt, mediaDemuxers};
    // A missing resource directory still gives a usable value, only without a denoiser.
    if (resourceDirectory)
        tools.denoiser = QDir(*resourceDirectory).filePath(QStringLiteral("Engines/ostrivan-denoise"));
    return {tools, std::nullopt};
}

ToolLookup<SpeechEngine> speechEngineFrom(const std::optional<QString> &ffmpeg,
                                          const std::optional<QString> &resourceDirectory,
                                          const std::function<bool(const QString &)> &isExecutable,
                                          const std::function<bool(const QString &)> &exists)
{
    // FFmpeg comes first, so its message wins over a missing speech engine.
    const auto effect = effectRenderFrom(ffmpeg, resourceDirectory);
    if (!effect.value)
        return {std::nullopt, effect.message};
    // With FFmpeg found but no resource directory, there is neither a value nor a message, so this
    // failure is silent.
    if (!resourceDirectory)
        return {std::nullopt, std::nullopt};
    const QDir engines(QDir(*resourceDirectory).filePath(QStringLiteral("Engines")));
    const QString whisper = engines.filePath(QStringLiteral("whisper-cli"));
    const QString model = engines.filePath(QStringLiteral("ggml-tiny.bin"));
    // Both files must pass. For example, an executable whisper-cli without ggml-tiny.bin gives
    // speechEngineMissingMessage. The engine reuses the FFmpeg path already accepted for effects.
    if (isExecutable(whisper) && exists(model))
        return {SpeechEngine{effect.value->ffmpeg, whisper, model}, std::nullopt};
    return {std::nullopt, speechEngineMissingMessage};
}
