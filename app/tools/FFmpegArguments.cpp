/*
 * Builds the FFmpeg argument fragments shared by commands: a quiet prefix, a local-file input
 * restriction, stream maps and the H.264/AAC MP4 tail.
 */
#include "tools/FFmpegArguments.h"

QStringList ffmpegQuietHead()
{
    return {QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"), QStringLiteral("-loglevel"),
            QStringLiteral("error")};
}

QStringList ffmpegLocalInput(const QString &demuxers)
{
    return {QStringLiteral("-protocol_whitelist"), QStringLiteral("file"), QStringLiteral("-format_whitelist"),
            demuxers};
}

QStringList ffmpegPictureAndSoundMaps()
{
    // Capital V selects video streams that are not attached pictures; the trailing "?" lets media
    // without audio still map.
    return {QStringLiteral("-map"), QStringLiteral("0:V:0"), QStringLiteral("-map"), QStringLiteral("0:a:0?")};
}

QStringList h264Mp4Tail(const QString &output, const QStringList &audioOptions, const QString &preset)
{
    // The software H.264 encoder stands in for the hardware one: no fallback switch, a speed preset instead.
    QStringList arguments{QStringLiteral("-c:v"), QStringLiteral("libx264")};
    // An empty preset leaves out -preset, so libx264 uses its own default.
    if (!preset.isEmpty())
        arguments << QStringLiteral("-preset") << preset;
    arguments << QStringLiteral("-b:v") << QStringLiteral("8M") << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p")
              << QStringLiteral("-c:a") << QStringLiteral("aac");
    // audioOptions follow -c:a aac so they apply to that codec, and the output path comes last,
    // after all its options.
    arguments << audioOptions << QStringLiteral("-movflags") << QStringLiteral("+faststart") << output;
    return arguments;
}
