/*
 * Reads the Viewer's current state into ControlInputs and passes it to deriveControlStates. The
 * result is applied to the window's open button and the review panel's widgets. effectChanged
 * calls refreshControls after the selection changes, so the effect buttons follow the chosen
 * effect.
 */
#include "inspector/ControlRules.h"
#include "inspector/ReviewPanel.h"
#include "shell/MainWindow.h"
#include "shell/Viewer.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

ControlInputs Viewer::controlInputs() const
{
    ControlInputs in;
    in.mediaOpen = currentURL.has_value();
    // A job is running exactly while the job pointer is set.
    in.jobRunning = job != nullptr;
    in.previewShown = preview.has_value();
    in.availableTime = availableTime;
    in.notesWritable = notesWritable;
    in.draftOpen = noteDraft.has_value();
    in.mediaHasVideo = mediaHasVideo;
    in.speechPresent = speech.has_value();
    in.noteCount = int(inspector->notes().size());
    in.noteSelected = selectedNote().has_value();
    in.clipSelected = selectedClip().has_value();
    // The pop-up's raw index goes in, -1 included; the rules map it to an effect themselves.
    in.selectedEffect = inspector->effect->currentIndex();
    return in;
}

void Viewer::refreshControls()
{
    const ControlStates s = deriveControlStates(controlInputs());
    ReviewPanel *p = inspector;
    window->openButton->setEnabled(s.openButton);
    p->mark->setEnabled(s.mark);
    p->note->setEnabled(s.note);
    p->save->setEnabled(s.save);
    p->jump->setEnabled(s.jump);
    p->edit->setEnabled(s.edit);
    p->remove->setEnabled(s.remove);
    p->exportNotes->setEnabled(s.exportNotes);
    p->effect->setEnabled(s.effect);
    p->previewEffect->setEnabled(s.previewEffect);
    p->exportEffect->setEnabled(s.exportEffect);
    p->language->setEnabled(s.language);
    p->transcribe->setEnabled(s.transcribe);
    p->saveSRT->setEnabled(s.saveSRT);
    p->previewClip->setEnabled(s.previewClip);
    p->exportClip->setEnabled(s.exportClip);
    // These two buttons are hidden rather than disabled when they do not apply.
    p->original->setHidden(s.originalHidden);
    p->cancel->setHidden(s.cancelHidden);
}

std::optional<SpeechClip> Viewer::selectedClip() const
{
    const int row = ReviewPanel::selectedRow(inspector->clipsTable);
    // No selection gives -1, and a row past the end of the clip list also gives no clip.
    if (row < 0 || row >= inspector->clips().size())
        return std::nullopt;
    return inspector->clips().at(row);
}
