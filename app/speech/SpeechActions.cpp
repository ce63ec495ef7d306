/*
 * The reviewer's speech actions: resetting results when the language changes, starting an analysis
 * job, exporting the captions, and previewing or exporting a suggested clip. Each action returns
 * without doing anything while no media is open (`currentURL`) or a job runs (`job`). Analysis and
 * clip rendering run as background jobs whose work lambdas hold copies of everything they read.
 * The export paths first ask for a destination, and their callbacks hold a QPointer, so an answer
 * that arrives after the Viewer is gone does nothing.
 */
#include "shell/Viewer.h"

#include "common/BaseName.h"
#include "inspector/ReviewPanel.h"
#include "shell/MediaAlias.h"
#include "shell/Player.h"
#include "speech/SpeechAnalysis.h"
#include "speech/SpeechCommands.h"
#include "speech/SpeechLanguages.h"
#include "speech/SpeechProgress.h"
#include "tools/ProgressWatch.h"
#include "tools/ScratchFiles.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPointer>

void Viewer::languageChanged()
{
    // While a job runs, the results and clip table stay as they are.
    if (job)
        return;
    // Results from the previous language are dropped, with their clips, and the controls refresh
    // to match.
    speech.reset();
    inspector->setClips({});
    refreshControls();
}

void Viewer::analyzeSpeech()
{
    if (!currentURL || job)
        return;
    const auto engine = makeSpeechEngine();
    if (!engine)
        return;
    const QString language = speechLanguageCode(inspector->language->currentIndex());
    // While a preview plays, the player's length is the preview's, not the media's: then no duration is known.
    const qint64 duration = !preview && player ? player->length() : 0;
    startJob(
        QStringLiteral("Analyzing speech locally…"),
        [engine = *engine, media = *currentURL, language, duration](RenderJob &running) {
            return analyze(engine, media, language, duration, running, systemScratchFiles());
        },
        [this](SpeechResult result) {
            // On success the result replaces the speech model, and the status wording depends on
            // whether any clips came out.
            speech = result;
            inspector->setClips(result.clips);
            inspector->setStatus(analysisCompletionText(result.clips.size()));
        });
}

void Viewer::exportSRT()
{
    if (!currentURL || job || !speech)
        return;
    // The caption bytes are copied now, so the callback writes the captions as they were when the
    // export was asked for.
    const QByteArray srt = speech->srt; // written exactly as the recogniser wrote it
    // If the Viewer is destroyed before a destination is chosen, the callback does nothing.
    QPointer<Viewer> self(this);
    chooseExportDestination(baseName(mediaDisplayName(*currentURL)), QStringLiteral("srt"),
                            [self, srt](const QString &destination) {
                                if (self)
                                    self->writeExport(srt, destination, captionsExportedMessage);
                            });
}

// The shared guard for preview and export: empty unless media is open, no job runs, a clip is
// selected and a speech engine can be made.
std::optional<std::pair<SpeechClip, SpeechEngine>> Viewer::clipToolsForMedia()
{
    const auto clip = selectedClip();
    if (!currentURL || job || !clip)
        return std::nullopt;
    const auto engine = makeSpeechEngine();
    if (!engine)
        return std::nullopt;
    return std::pair{*clip, *engine};
}

void Viewer::previewClip()
{
    const auto chosen = clipToolsForMedia();
    if (!chosen)
        return;
    const auto &[clip, engine] = *chosen;
    startFileJob(QStringLiteral("mp4"), std::nullopt, clip.start, clipPreviewStatus,
                 [engine, clip, media = *currentURL](const QString &output, RenderJob &running) {
                     renderClip(engine, clip.start, clip.end, media, output, running);
                 });
}

void Viewer::exportClip()
{
    const auto chosen = clipToolsForMedia();
    if (!chosen)
        return;
    const auto &[clip, engine] = *chosen;
    // The media path is copied before the panel opens, so the clip comes from the file that was
    // open when export was asked for.
    const QString media = *currentURL;
    QPointer<Viewer> self(this);
    chooseExportDestination(
        clipExportBaseName(mediaDisplayName(media), clip.start), QStringLiteral("mp4"),
        [self, engine, clip, media](const QString &destination) {
            if (!self)
                return;
            self->startFileJob(QStringLiteral("mp4"), destination, clip.start, clipExportStatus,
                               [engine, clip, media](const QString &output, RenderJob &running) {
                                   // Progress follows the output file as the excerpt from start to
                                   // end is written.
                                   watchStep(running, clipExportProgress(output, clip.start, clip.end));
                                   renderClip(engine, clip.start, clip.end, media, output, running);
                               });
        });
}
