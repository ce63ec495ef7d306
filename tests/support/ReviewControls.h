#pragma once

#include "inspector/ControlRules.h"

#include <QStringList>
#include <utility>

// The controls `s` leaves usable, in the inspector's order, then the two buttons it shows: one listing for the
// rules' tests and for the real widgets' alike.
inline QStringList usableControls(const ControlStates &s)
{
    const std::pair<bool, const char *> all[] = {
        {s.openButton, "open"}, {s.mark, "mark"}, {s.note, "note"}, {s.save, "save"}, {s.jump, "jump"},
        {s.edit, "edit"}, {s.remove, "remove"}, {s.exportNotes, "exportNotes"}, {s.effect, "effect"},
        {s.previewEffect, "previewEffect"}, {s.exportEffect, "exportEffect"}, {s.language, "language"},
        {s.transcribe, "transcribe"}, {s.saveSRT, "saveSRT"}, {s.previewClip, "previewClip"},
        {s.exportClip, "exportClip"}, {!s.originalHidden, "original shown"}, {!s.cancelHidden, "cancel shown"},
        {s.undoNote, "undo"}, {s.redoNote, "redo"},
    };
    QStringList names;
    for (const auto &[on, name] : all)
        if (on)
            names << name;
    return names;
}
