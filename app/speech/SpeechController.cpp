/*
 * Turns the speech actions into jobs: analysis runs through the job controller and stores its
 * result in the speech model, while clip preview and export run as file jobs of the effects
 * controller. Every action first needs open media, no running job and, except the captions export,
 * a speech engine found at that moment; otherwise it returns without doing anything. Lambdas
 * capture the engine, media path and clip by value, and completion callbacks hold QPointers, so a
 * destroyed controller, writer or renderer is skipped rather than touched.
 */
#include "speech/SpeechController.h"

#include "common/BaseName.h"
#include "common/MediaAlias.h"
#include "common/StatusLine.h"
#include "effects/EffectsController.h"
#include "playback/Transport.h"
#include "speech/SpeechAnalysis.h"
#include "speech/SpeechCommands.h"
#include "speech/SpeechLanguages.h"
#include "speech/SpeechProgress.h"
#include "tools/ExportWriter.h"
#include "tools/JobController.h"
#include "tools/ProgressWatch.h"
#include "tools/ScratchFiles.h"
#include "tools/ToolFinder.h"

#include <QPointer>

// Holds references only, so every collaborator passed in must outlive this controller.
SpeechController::SpeechController(SpeechModel &model, Transport &transport, JobController &jobs, StatusLine &status,
                                   ExportWriter &exports, EffectsController &renders, QObject *parent)
    : QObject(parent), model(model), transport(transport), jobs(jobs), status(status), exports(exports),
      renders(renders)
{
}

std::optional<SpeechEngine> SpeechController::makeSpeechEngine()
{
    // Looked up on every action, so a tool installed while the application runs is found next time.
    const auto found = findSpeechEngine();
    // Any message from the lookup goes to the status line; callers stop when no engine comes back.
    if (found.message)
        status.set(*found.message);
    return found.value;
}

void SpeechController::languageChanged()
{
    // An analysis in flight is not erased; its completion still stores the result for the language
    // it began with.
    if (jobs.running())
        return;
    // Clearing through setResult also empties the clip list and emits changed, so views drop the
    // stale captions and clips.
    model.setResult(std::nullopt);
}

void SpeechController::analyzeSpeech(int languageIndex)
{
    const std::optional<QString> media = transport.media();
    if (!media || jobs.running())
        return;
    const auto engine = makeSpeechEngine();
    if (!engine)
        return;
    const QString language = speechLanguageCode(languageIndex);
    // While a preview plays, the player's length is the preview's, not the media's: then no duration is known.
    const qint64 duration = !transport.showingPreview() && transport.engine() ? transport.length() : 0;
    jobs.startJob(
        analyzingSpeechStatus,
        [engine = *engine, media = *media, language, duration](RenderJob &running) {
            return analyze(engine, media, language, duration, running, systemScratchFiles());
        },
        [self = QPointer<SpeechController>(this)](SpeechResult result) {
            // The controller can be destroyed before the job ends; the result is then dropped.
            if (!self)
                return;
            self->model.setResult(result);
            // The clip count picks the completion text.
            self->status.set(analysisCompletionText(result.clips.size()));
        });
}

void SpeechController::exportSRT()
{
    const std::optional<QString> media = transport.media();
    if (!media || jobs.running() || !model.result())
        return;
    // Captured by value, so a later analysis or a cleared result does not change what gets written
    // once a path is chosen.
    const QByteArray srt = model.result()->srt; // written exactly as the recogniser wrote it
    QPointer<ExportWriter> writer(&exports);
    exports.chooseDestination(baseName(mediaDisplayName(*media)), QStringLiteral("srt"),
                              [writer, srt](const QString &destination) {
                                  // The writer can be gone by the time the panel answers; then
                                  // nothing is written.
                                  if (writer)
                                      writer->write(srt, destination, captionsExportedMessage);
                              });
}

// Shared guard of preview and export: with no media, a running job or no clip it returns empty
// before looking up the engine, so no tool message appears.
std::optional<SpeechEngine> SpeechController::clipEngine(const std::optional<SpeechClip> &clip)
{
    if (!transport.media() || jobs.running() || !clip)
        return std::nullopt;
    return makeSpeechEngine();
}

void SpeechController::previewClip(const std::optional<SpeechClip> &clip)
{
    const auto engine = clipEngine(clip);
    if (!engine)
        return;
    // No destination makes this a preview.
    renders.startFileJob(QStringLiteral("mp4"), std::nullopt, clip->start, clipPreviewStatus,
                         [engine = *engine, clip = *clip, media = *transport.media()](const QString &output,
                                                                                    RenderJob &running) {
                             renderClip(engine, clip.start, clip.end, media, output, running);
                         });
}

void SpeechController::exportClip(const std::optional<SpeechClip> &clip)
{
    const auto engine = clipEngine(clip);
    if (!engine)
        return;
    // clipEngine returned an engine only with media open, so the dereference has a value.
    const QString media = *transport.media();
    QPointer<EffectsController> render(&renders);
    // The media path is captured before the panel opens, so the export uses the media that was
    // open when asked.
    exports.chooseDestination(
        clipExportBaseName(mediaDisplayName(media), clip->start), QStringLiteral("mp4"),
        [render, engine = *engine, clip = *clip, media](const QString &destination) {
            if (!render)
                return;
            render->startFileJob(QStringLiteral("mp4"), destination, clip.start, clipExportStatus,
                                 [engine, clip, media](const QString &output, RenderJob &running) {
                                     // Only the export follows its output file for progress; the
                                     // preview passes no progress step.
                                     watchStep(running, clipExportProgress(output, clip.start, clip.end));
                                     renderClip(engine, clip.start, clip.end, media, output, running);
                                 });
        });
}
