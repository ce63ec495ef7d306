/*
 * Runs the external tools behind a speech analysis and a clip render, then reads their output
 * files back. The analysis extracts audio to a WAV file, runs the recogniser on it, and decodes
 * the transcript before reading the captions. Read failures become ReviewError carrying QFile's
 * message.
 */
#include "speech/SpeechAnalysis.h"

#include "speech/ClipSuggestion.h"
#include "speech/SpeechCommands.h"
#include "speech/SpeechProgress.h"
#include "speech/Transcript.h"
#include "tools/JobErrors.h"
#include "tools/ProcessRunner.h"
#include "tools/ProgressWatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// A read failure carries the platform's description, as QFile reports it (strerror of the failed call).
QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReviewError{file.errorString()};
    QByteArray bytes = file.readAll();
    // The error is checked after readAll too, because a file that opened can still fail partway
    // through reading.
    if (file.error() != QFileDevice::NoError)
        throw ReviewError{file.errorString()};
    return bytes;
}
} // namespace

SpeechResult analyze(const SpeechEngine &engine, const QString &media, const QString &language, qint64 duration,
                     RenderJob &job, const ScratchFiles &files)
{
    // The scratch directory lasts until analyze returns or throws, and every intermediate file is
    // named inside it.
    const ScratchDirectory scratch(files, QDir::tempPath());
    const QString wav = scratch.file(speechFiles::audio);
    const QString log = scratch.file(speechFiles::log);
    watchStep(job, extractionProgress(wav, duration));
    runTool(engine.ffmpeg, extractionArguments(media, wav), log, job);
    // Recognition gets an empty watch: progress is measured only while audio is extracted.
    watchStep(job, {});
    // Both tools write to the same log.
    runTool(engine.whisper, recognitionArguments(engine.model, wav, language, scratch.file(speechFiles::outputBase)),
            log, job);

    // The transcript is decoded before the captions are read, so a broken transcript fails the analysis
    // whatever the captions hold.
    const TranscriptDecoding decoded = decodeTranscript(readWholeFile(scratch.file(speechFiles::transcript)));
    if (!decoded.transcript)
        throw ReviewError{decoded.error};
    SpeechResult result;
    result.clips = suggestClips(decoded.transcript->transcription, duration);
    result.srt = readWholeFile(scratch.file(speechFiles::captions));
    // Empty captions fail the whole analysis with noSpeechMessage, even when clips were suggested.
    if (result.srt.isEmpty())
        throw ReviewError{noSpeechMessage};
    return result;
}

void renderClip(const SpeechEngine &engine, qint64 start, qint64 end, const QString &media, const QString &output,
                RenderJob &job)
{
    // The log goes in the output's directory.
    const QString log = QFileInfo(output).dir().filePath(clipLogName);
    runTool(engine.ffmpeg, clipArguments(start, end, media, output), log, job);
}
