#include "common/BaseName.h"
#include "inspector/ReviewPanel.h"
#include "notes/NoteExportFormats.h"
#include "notes/NoteExports.h"
#include "shell/MediaAlias.h"
#include "shell/Player.h"
#include "shell/Viewer.h"

#include <QComboBox>
#include <QPointer>

namespace {

// Writes the bytes first, so a format's refusal shows before any save panel, then asks where they go.
void exportAs(Viewer &viewer, const NoteExportFormat &format, const ReviewNotes &notes, const QString &base,
              const NoteExportSettings &settings)
{
    QByteArray bytes;
    try {
        bytes = format.write(notes, settings);
    } catch (const ReviewError &e) {
        viewer.setStatus(e.message);
        return;
    }
    QPointer<Viewer> self(&viewer);
    viewer.chooseExportDestination(base + format.nameSuffix, format.extension,
                                   [self, bytes, message = format.doneMessage](const QString &destination) {
                                       self->writeExport(bytes, destination, message);
                                   });
}

// The one frame-rate question of every format that counts frames, and the EDL's timeline start with it.
void askFrameRateThenExport(Viewer &viewer, const NoteExportFormat &format, const ReviewNotes &notes,
                            const QString &base, NoteExportSettings settings, std::optional<double> mediaFrameRate)
{
    QWidget *parent = viewer.dialogParent();
    if (!parent)
        return;
    const FrameRateMenu menu = frameRateMenu(mediaFrameRate);
    AlertRequest alert;
    alert.message = format.frameRateQuestion;
    alert.informative = format.frameRateDetail;
    alert.buttons = {QStringLiteral("Continue"), QStringLiteral("Cancel")};
    for (const auto &rate : menu.rates)
        alert.choices.append(rate.title);
    alert.selectedChoice = menu.selected;
    if (format.asksTimelineStart) {
        alert.fieldLabel = timelineStartLabel;
        alert.fieldText = defaultTimelineStartText;
    }
    QPointer<Viewer> self(&viewer);
    // The catalogue lives as long as the program, so its entry may be held by address.
    viewer.dialogs().showAlert(parent, alert,
                               [self, format = &format, notes, base, settings, rates = menu.rates](AlertAnswer answer) mutable {
                                   if (answer.button != 0 || !self || answer.choice < 0 || answer.choice >= rates.size())
                                       return;
                                   settings.frameRate = rates[answer.choice].rate;
                                   settings.timelineStart = answer.fieldText;
                                   exportAs(*self, *format, notes, base, settings);
                               });
}

} // namespace

void Viewer::exportNotes()
{
    // The title item carries no format.
    const QVariant chosen = inspector->exportNotes->currentData();
    // The pop-up always shows its title again.
    inspector->exportNotes->setCurrentIndex(0);
    const auto &formats = noteExportFormats();
    if (!chosen.isValid() || !currentURL || job || inspector->notes().isEmpty())
        return;
    const int index = chosen.toInt();
    if (index < 0 || index >= formats.size())
        return;
    const NoteExportFormat &format = formats[index];
    const ReviewNotes notes = inspector->notes(); // what is exported, whatever happens while dialogs are up
    const QString base = baseName(mediaDisplayName(*currentURL));
    if (format.kind != NoteExportKind::notes) {
        exportReviewReport(format, notes, base);
        return;
    }
    NoteExportSettings settings;
    settings.title = base;
    settings.media.path = *currentURL;
    settings.media.duration = mediaLength; // kept from the media itself, also while a preview plays
    settings.media.hasVideo = mediaHasVideo;
    if (format.frameRateQuestion.isEmpty())
        exportAs(*this, format, notes, base, settings);
    else
        // The player does not read the media's frame rate yet; once it does, it goes here and is offered first.
        askFrameRateThenExport(*this, format, notes, base, settings, std::nullopt);
}
