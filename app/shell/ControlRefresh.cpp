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
    in.mediaOpen = transport.media().has_value();
    in.jobRunning = jobs.running();
    in.previewShown = effects.preview().has_value();
    in.availableTime = transport.availableTime();
    in.notesWritable = notes.writable();
    in.draftOpen = notes.draft().has_value();
    in.mediaHasVideo = transport.mediaHasVideo();
    in.speechPresent = speech.result().has_value();
    in.noteCount = int(notes.notes().size());
    in.noteSelected = selectedNote().has_value();
    in.clipSelected = selectedClip().has_value();
    in.selectedEffect = effects.selectedEffect();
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
    p->original->setHidden(s.originalHidden);
    p->cancel->setHidden(s.cancelHidden);
}
