#include "inspector/ControlRules.h"
#include "inspector/NoteField.h"
#include "inspector/ReviewPanel.h"
#include "shell/CommandCatalogue.h"
#include "shell/MainWindow.h"
#include "shell/Viewer.h"

#include <QAction>
#include <QComboBox>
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
    in.fullScreen = window->isFullScreen();
    in.noteUndoable = notesActions.canUndo();
    in.noteRedoable = notesActions.canRedo();
    return in;
}

void Viewer::refreshControls()
{
    const ControlStates s = deriveControlStates(controlInputs());
    ReviewPanel *p = inspector;
    // Before they are disabled: Qt would pass the focus on to the next control, the notes filter, where the
    // reviewer's next keys and next note would go.
    if (const QWidget *focused = window->focusWidget(); !s.note && (focused == p->note || focused == p->save))
        leaveNoteField();
    // Commands (and the buttons that show them) follow their catalogue rule; the fields and pop-ups theirs.
    for (const auto &[id, action] : actions)
        action->setEnabled(commandEnabled(command(id).rule, s));
    p->note->setEnabled(s.note);
    p->exportNotes->setEnabled(s.exportNotes);
    p->effect->setEnabled(s.effect);
    p->language->setEnabled(s.language);
}
