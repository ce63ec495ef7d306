/*
 * Implements the Viewer's effect actions. A change of selection updates the details label and the
 * control states. A preview or an export first looks up the effect tools, and only when media is
 * open. It then hands startFileJob a closure that renders with values copied at that moment. A
 * preview renders a short stretch from the shown preview's start or the current time. An export
 * asks for a destination, then renders the whole source from 0, passing the media length.
 * showOriginal puts the original media back at the point the preview had reached.
 */
#include "shell/Viewer.h"

#include "effects/MediaEffect.h"
#include "effects/RenderEffect.h"
#include "inspector/ReviewPanel.h"
#include "shell/MediaAlias.h"

#include <QComboBox>
#include <QLabel>

namespace {
MediaEffect selectedEffect(const ReviewPanel &panel)
{
    return effectForIndex(panel.effect->currentIndex());
}
} // namespace

void Viewer::effectChanged()
{
    // The control states are refreshed too, because whether Preview and Export are usable depends
    // on the chosen effect being sound-only or a picture effect.
    inspector->effectDetails->setText(effectDescription(selectedEffect(*inspector)));
    refreshControls();
}

std::optional<EffectRender> Viewer::effectToolsForMedia()
{
    // Without open media there is nothing to render, so no tool lookup and no status message
    // happen.
    if (!currentURL)
        return std::nullopt;
    return makeEffectRender();
}

void Viewer::previewEffect()
{
    const auto tools = effectToolsForMedia();
    if (!tools)
        return;
    const MediaEffect effect = selectedEffect(*inspector);
    // A new preview over a shown one covers the same stretch of the source.
    const qint64 start = preview ? preview->start : std::max<qint64>(availableTime, 0);
    startFileJob(effectExtension(effect), std::nullopt, start, QStringLiteral("Rendering up to 8 seconds…"),
                 [effect, source = *currentURL, start, tools = *tools](const QString &output, RenderJob &running) {
                     renderEffect(effect, source, output, start, RenderMode::preview, running, tools);
                 });
}

void Viewer::showOriginal()
{
    if (!preview)
        return;
    // The preview's time is added to its start to find the original's position: a preview from
    // 10,000 ms played for 2,500 ms seeks the original to 12,500 ms.
    seekToTime(preview->start + std::max<qint64>(availableTime, 0));
    inspector->setStatus(QStringLiteral("Original media."));
}

void Viewer::exportEffect()
{
    const auto tools = effectToolsForMedia();
    if (!tools)
        return;
    const MediaEffect effect = selectedEffect(*inspector);
    const QString extension = effectExtension(effect);
    const QString source = *currentURL;
    const qint64 duration = mediaLength;
    // The destination choice returns later, so the callback checks this guard and does nothing if
    // the Viewer is gone by then.
    QPointer<Viewer> self(this);
    chooseExportDestination(defaultEffectExportName(mediaDisplayName(source), effect), extension,
                            [self, effect, extension, source, duration, tools = *tools](const QString &destination) {
                                if (!self)
                                    return;
                                // The whole source, whatever preview is shown.
                                self->startFileJob(extension, destination, 0, QStringLiteral("Rendering the export…"),
                                                   [effect, source, tools, duration](const QString &output,
                                                                                     RenderJob &running) {
                                                       renderEffect(effect, source, output, 0, RenderMode::exportWhole,
                                                                    running, tools, duration);
                                                   });
                            });
}
