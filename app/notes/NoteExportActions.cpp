#include "common/BaseName.h"
#include "inspector/ReviewPanel.h"
#include "notes/NoteExportFormats.h"
#include "notes/NoteExports.h"
#include "shell/MediaAlias.h"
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

void askFrameRateThenExport(Viewer &viewer, const NoteExportFormat &format, const ReviewNotes &notes,
                            const QString &base)
{
    QWidget *parent = viewer.dialogParent();
    if (!parent)
        return;
    AlertRequest alert;
    alert.message = format.frameRateQuestion;
    alert.informative = QStringLiteral("Choose the frame rate used by the destination project.");
    alert.buttons = {QStringLiteral("Continue"), QStringLiteral("Cancel")};
    for (const auto &rate : ReviewExport::kdenliveFrameRates())
        alert.choices.append(rate.title);
    alert.selectedChoice = ReviewExport::defaultKdenliveRate;
    QPointer<Viewer> self(&viewer);
    // The catalogue lives as long as the program, so its entry may be held by address.
    viewer.dialogs().showAlert(parent, alert, [self, format = &format, notes, base](AlertAnswer answer) {
        const auto &rates = ReviewExport::kdenliveFrameRates();
        if (answer.button != 0 || !self || answer.choice < 0 || answer.choice >= rates.size())
            return;
        exportAs(*self, *format, notes, base, NoteExportSettings{rates[answer.choice].rate});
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
    if (format.frameRateQuestion.isEmpty())
        exportAs(*this, format, notes, base, {});
    else
        askFrameRateThenExport(*this, format, notes, base);
}
