#pragma once

#include <QList>

// The inspector's keys, each acting only where the focus is: the one list the wiring is filled from.
enum class InspectorCommand { JumpToNote, EditNote, DeleteNote, PreviewClip, CloseNoteEditor };
enum class KeyPlace { NotesTable, ClipsTable, NoteField };

struct InspectorKeyBinding {
    KeyPlace place;
    int key; // a Qt::Key, pressed without modifiers (the keypad's Enter counts as Return)
    InspectorCommand command;
};

const QList<InspectorKeyBinding> &inspectorKeyBindings();
