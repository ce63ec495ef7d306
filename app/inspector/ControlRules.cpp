/*
 * Derives each control's state from one snapshot of inputs, with no widget access. Most controls
 * need media open and no job running. Paired controls share one value: save with note, remove with
 * edit, and each export with its preview.
 */
#include "inspector/ControlRules.h"

#include "effects/MediaEffect.h"

namespace {
// A sound-only effect works on any open media; a picture effect needs a video.
bool isSoundEffect(int effectIndex)
{
    // An index outside 1 to 4 maps to the first entry, a picture effect, so it needs video.
    return effectEntry(effectForIndex(effectIndex)).kind() == EffectKind::sound;
}
} // namespace

ControlStates deriveControlStates(const ControlInputs &in)
{
    const bool idle = in.mediaOpen && !in.jobRunning;
    ControlStates s;
    s.openButton = !in.jobRunning;
    // Marking also needs no preview shown, a known time (0 or more) and writable notes.
    s.mark = idle && !in.previewShown && in.availableTime >= 0 && in.notesWritable;
    s.note = idle && in.draftOpen;
    s.save = s.note;
    s.jump = idle && in.noteSelected;
    s.edit = idle && in.notesWritable && in.noteSelected;
    s.remove = s.edit;
    s.exportNotes = idle && in.noteCount > 0;
    s.effect = !in.jobRunning;
    // A sound-only effect is enabled on audio-only media; Monochrome with no video stays disabled.
    s.previewEffect = idle && (isSoundEffect(in.selectedEffect) || in.mediaHasVideo);
    s.exportEffect = s.previewEffect;
    s.language = !in.jobRunning;
    s.transcribe = idle;
    s.saveSRT = idle && in.speechPresent;
    s.previewClip = idle && in.clipSelected && in.mediaHasVideo;
    s.exportClip = s.previewClip;
    // Shown only while a preview plays and no job runs.
    s.originalHidden = !in.previewShown || in.jobRunning;
    s.cancelHidden = !in.jobRunning;
    s.leaveFullScreen = in.fullScreen;
    s.undoNote = idle && in.notesWritable && in.noteUndoable;
    s.redoNote = idle && in.notesWritable && in.noteRedoable;
    return s;
}
