/*
 * Builds the FFmpeg and recogniser argument lists and the texts for speech outcomes. Each FFmpeg
 * list starts with the same quiet head and a demuxer list that depends on its purpose.
 */
#include "speech/SpeechCommands.h"

#include "common/BaseName.h"
#include "common/TimeForms.h"
#include "tools/FFmpegArguments.h"

namespace {
QStringList quietInputHead(const QString &demuxers)
{
    return ffmpegQuietHead() << ffmpegLocalInput(demuxers);
}
} // namespace

QString analysisCompletionText(qsizetype clipCount)
{
    // With zero clips, the message says only the captions are ready.
    return clipCount > 0 ? captionsAndClipsReadyMessage : captionsWithoutClipsMessage;
}

QStringList extractionArguments(const QString &media, const QString &wav)
{
    QStringList arguments = quietInputHead(mediaDemuxers);
    // Extracts the first audio stream of input 0 as 16000 Hz mono 16-bit little-endian PCM.
    arguments << QStringLiteral("-i") << media << QStringLiteral("-map") << QStringLiteral("0:a:0")
              << QStringLiteral("-ar") << QStringLiteral("16000") << QStringLiteral("-ac") << QStringLiteral("1")
              << QStringLiteral("-c:a") << QStringLiteral("pcm_s16le") << wav;
    return arguments;
}

QStringList recognitionArguments(const QString &model, const QString &wav, const QString &language,
                                 const QString &outputBase)
{
    // Both JSON and SRT outputs are requested under one base path, which analyze later reads back.
    return {QStringLiteral("-m"), model,    QStringLiteral("-f"),  wav,
            QStringLiteral("-l"), language, QStringLiteral("-t"),  QStringLiteral("4"),
            QStringLiteral("-oj"), QStringLiteral("-osrt"), QStringLiteral("-of"), outputBase};
}

QStringList clipArguments(qint64 start, qint64 end, const QString &media, const QString &output)
{
    // Audio-only formats are left out: a clip needs a picture.
    QStringList arguments = quietInputHead(videoDemuxers);
    // Seeking before -i makes -ss an input seek, and -t takes the length rather than an end time:
    // start 12000 and end 15500 give a 3500 ms excerpt.
    arguments << QStringLiteral("-ss") << formatSeconds(start) << QStringLiteral("-i") << media
              << ffmpegPictureAndSoundMaps() << QStringLiteral("-t") << formatSeconds(end - start)
              << QStringLiteral("-vf") << evenFramePad << h264Mp4Tail(output);
    return arguments;
}

QString clipExportBaseName(const QString &mediaFileName, qint64 clipStart)
{
    // The start stays in milliseconds as a whole number: a start of 12000 appends "-clip-12000".
    return baseName(mediaFileName) + QStringLiteral("-clip-") + QString::number(clipStart);
}
