/*
 * Lists the inspector's keys in one static list, built on first call. Return and Enter both jump
 * to a note or preview a clip. Delete and Backspace both remove a note. F2 edits a note, and
 * Escape closes the note editor.
 */
#include "inspector/InspectorKeyBindings.h"

#include <Qt>

const QList<InspectorKeyBinding> &inspectorKeyBindings()
{
    static const QList<InspectorKeyBinding> bindings{
        {KeyPlace::NotesTable, Qt::Key_Return, InspectorCommand::JumpToNote},
        {KeyPlace::NotesTable, Qt::Key_Enter, InspectorCommand::JumpToNote},
        {KeyPlace::NotesTable, Qt::Key_F2, InspectorCommand::EditNote},
        {KeyPlace::NotesTable, Qt::Key_Delete, InspectorCommand::DeleteNote},
        {KeyPlace::NotesTable, Qt::Key_Backspace, InspectorCommand::DeleteNote},
        {KeyPlace::ClipsTable, Qt::Key_Return, InspectorCommand::PreviewClip},
        {KeyPlace::ClipsTable, Qt::Key_Enter, InspectorCommand::PreviewClip},
        {KeyPlace::NoteField, Qt::Key_Escape, InspectorCommand::CloseNoteEditor},
    };
    return bindings;
}
