/*
 * Runs the effect actions against the shared model, transport, job runner, status line and export
 * writer. Each action looks up the effect tools, only when media is open, and passes a render
 * closure to startFileJob. startFileJob runs renderFile on the job with captured values and then
 * calls finishFileJob. An export ends with a status message. A preview replaces the shown one in
 * the model, loading the new file into the transport before the old folder goes.
 */
#include "effects/EffectsController.h"

#include "common/MediaAlias.h"
#include "common/StatusLine.h"
#include "effects/EffectMessages.h"
#include "effects/MediaEffect.h"
#include "effects/RenderEffect.h"
#include "playback/Transport.h"
#include "tools/ExportWriter.h"
#include "tools/JobController.h"
#include "tools/ScratchFiles.h"
#include "tools/ToolFinder.h"

#include <QPointer>

EffectsController::EffectsController(EffectsModel &model, Transport &transport, JobController &jobs,
                                     StatusLine &status, ExportWriter &exports, QObject *parent)
    : QObject(parent), model(model), transport(transport), jobs(jobs), status(status), exports(exports)
{
    // A jump from a preview loads the media again; only then does the preview's folder go.
    connect(&transport, &Transport::previewLeft, this, [this] { this->model.replacePreview(std::nullopt); });
}

std::optional<EffectRender> EffectsController::makeEffectRender()
{
    // Looked up on every action, so a tool installed while the application runs is found next time.
    const auto found = findEffectRender();
    // Any message from the lookup is shown, whether or not a tool was found; callers only test the
    // returned value.
    if (found.message)
        status.set(*found.message);
    return found.value;
}

std::optional<EffectRender> EffectsController::effectToolsForMedia()
{
    // With no media open nothing is looked up, so no message appears.
    if (!transport.media())
        return std::nullopt;
    return makeEffectRender();
}

void EffectsController::previewEffect()
{
    const auto tools = effectToolsForMedia();
    if (!tools)
        return;
    const MediaEffect effect = effectForIndex(model.selectedEffect());
    // A new preview over a shown one covers the same stretch of the source.
    const qint64 start = model.preview() ? model.preview()->start : std::max<qint64>(transport.availableTime(), 0);
    startFileJob(effectExtension(effect), std::nullopt, start, previewRenderingStatus,
                 [effect, source = *transport.media(), start, tools = *tools](const QString &output, RenderJob &running) {
                     renderEffect(effect, source, output, start, RenderMode::preview, running, tools);
                 });
}

void EffectsController::showOriginal()
{
    if (!model.preview())
        return;
    // The preview's start plus its played time, clamped at 0: start 4,000 ms and 1,500 ms played
    // seeks the original to 5,500 ms.
    transport.seekToTime(model.preview()->start + std::max<qint64>(transport.availableTime(), 0));
    status.set(originalMediaMessage);
}

void EffectsController::exportEffect()
{
    const auto tools = effectToolsForMedia();
    if (!tools)
        return;
    const MediaEffect effect = effectForIndex(model.selectedEffect());
    const QString extension = effectExtension(effect);
    const QString source = *transport.media();
    // The length lets the export show progress; a length below 1 gives no estimate.
    const qint64 duration = transport.mediaLength();
    // The destination dialog answers later, so the callback returns early if the controller has
    // been destroyed.
    QPointer<EffectsController> self(this);
    exports.chooseDestination(defaultEffectExportName(mediaDisplayName(source), effect), extension,
                              [self, effect, extension, source, duration, tools = *tools](const QString &destination) {
                                  if (!self)
                                      return;
                                  // The whole source, whatever preview is shown.
                                  self->startFileJob(extension, destination, 0, exportRenderingStatus,
                                                     [effect, source, tools, duration](const QString &output,
                                                                                       RenderJob &running) {
                                                         renderEffect(effect, source, output, 0, RenderMode::exportWhole,
                                                                      running, tools, duration);
                                                     });
                              });
}

void EffectsController::startFileJob(const QString &extension, const std::optional<QString> &destination,
                                     qint64 start, const QString &text, FileRender render)
{
    // Everything the work needs is captured here, on the main thread.
    jobs.startJob(
        text,
        [extension, destination, render = std::move(render), files = systemScratchFiles()](RenderJob &running) {
            return renderFile(running, extension, destination, render, files);
        },
        [self = QPointer<EffectsController>(this), destination, start](const QString &output) {
            if (self)
                self->finishFileJob(output, destination, start);
        });
}

void EffectsController::finishFileJob(const QString &output, const std::optional<QString> &destination, qint64 start)
{
    // With a destination the job was an export, and the transport keeps showing what it showed.
    if (destination) {
        status.set(exportCompleteMessage);
        return;
    }
    const std::optional<QString> media = transport.media();
    // The title joins "Preview • " and the media's display name; without media it ends after the
    // bullet.
    const QString title = QStringLiteral("Preview • ") + (media ? mediaDisplayName(*media) : QString());
    // Only once the newer preview is loaded does the older one's directory go.
    model.replacePreview(PreviewShown{output, start}, [&] { transport.showPreview(output, title); });
    status.set(previewPlayingMessage);
}
