/*
 * Holds the one fixed table of commands that menus, buttons and keys are made from, looks a
 * command up by id, and decides whether an enable rule holds under a set of derived control
 * states. The table is built on the first call to commandCatalogue and kept for the rest of the
 * program, and command reads it through that call. commandEnabled only maps each rule to one field
 * of ControlStates.
 */
#include "shell/CommandCatalogue.h"

#include "inspector/ControlRules.h"

#include <algorithm>

const std::vector<Command> &commandCatalogue()
{
    using C = CommandId;
    using K = KeyScope;
    using M = MenuName;
    using R = EnableRule;
    // Turns the key texts into a QStringList; an empty list means the command has no key of its
    // own.
    const auto keys = [](std::initializer_list<const char *> texts) {
        QStringList list;
        for (const char *text : texts)
            list << QString::fromUtf8(text);
        return list;
    };
    // Built once, on the first call, and shared after that. Each entry fills Command's fields in
    // declaration order: id, title, keys, scope, repeats, menu, separatorAfter, rule. Fields left
    // off keep their defaults, so an entry without a rule is Always enabled. Entry order is the
    // order menus and buttons are built in. A key appears twice only under different scopes: Esc
    // leaves full screen in Playback scope and closes the note in NoteField scope, and Return
    // jumps to a note or previews a clip depending on which table has the focus.
    static const std::vector<Command> catalogue{
        {C::About, QStringLiteral("About Ostrivan Media Viewer"), {}, K::Window, false, M::Application, true},
        {C::Quit, QStringLiteral("Quit Ostrivan Media Viewer"), keys({"Ctrl+Q"}), K::Window, false, M::Application},
        {C::Open, QStringLiteral("Open File…"), keys({"Ctrl+O"}), K::Window, false, M::File, false, R::Open},
        {C::Cut, QStringLiteral("Cut"), keys({"Ctrl+X"}), K::Window, false, M::Edit},
        {C::Copy, QStringLiteral("Copy"), keys({"Ctrl+C"}), K::Window, false, M::Edit},
        {C::Paste, QStringLiteral("Paste"), keys({"Ctrl+V"}), K::Window, false, M::Edit},
        {C::SelectAll, QStringLiteral("Select All"), keys({"Ctrl+A"}), K::Window, false, M::Edit},
        {C::MarkTime, QStringLiteral("Mark Time"), keys({"Ctrl+Shift+M"}), K::Window, false, M::Review, false, R::Mark},
        {C::ToggleDone, QStringLiteral("Toggle Done"), keys({"Ctrl+D"}), K::Window, false, M::Review, false, R::Edit},
        // Window-wide, yet a focused text field keeps Ctrl+Z for its own typing (it claims the key first).
        {C::UndoNoteChange, QStringLiteral("Undo Note Change"), keys({"Ctrl+Z"}), K::Window, false, M::Review, false,
         R::UndoNote},
        {C::RedoNoteChange, QStringLiteral("Redo Note Change"), keys({"Ctrl+Shift+Z"}), K::Window, false, M::Review,
         false, R::RedoNote},
        {C::ReviewerName, QStringLiteral("Reviewer Name…"), {}, K::Window, false, M::Review},
        {C::PlayPause, QStringLiteral("Play/Pause"), keys({"Space", "K"}), K::Playback, false, M::Playback},
        {C::PlayFaster, QStringLiteral("Play Faster"), keys({"L"}), K::Playback, false, M::Playback},
        {C::BackFive, QStringLiteral("Back 5 Seconds"), keys({"Shift+Left", "J"}), K::Playback, true, M::Playback},
        {C::ForwardFive, QStringLiteral("Forward 5 Seconds"), keys({"Shift+Right"}), K::Playback, true, M::Playback},
        {C::FrameBack, QStringLiteral("Previous Frame"), keys({"Left", ","}), K::Playback, true, M::Playback},
        {C::FrameForward, QStringLiteral("Next Frame"), keys({"Right", "."}), K::Playback, true, M::Playback},
        {C::Start, QStringLiteral("Go to Start"), keys({"Home"}), K::Playback, false, M::Playback},
        {C::End, QStringLiteral("Go to End"), keys({"End"}), K::Playback, false, M::Playback},
        {C::GoToTime, QStringLiteral("Go to Time…"), keys({"Ctrl+G"}), K::Playback, false, M::Playback},
        {C::MarkIn, QStringLiteral("Mark In"), keys({"I"}), K::Playback, false, M::Playback, false, R::Mark},
        {C::MarkOut, QStringLiteral("Mark Out"), keys({"O"}), K::Playback, false, M::Playback, false, R::Mark},
        {C::LoopRange, QStringLiteral("Loop Range"), keys({"Ctrl+L"}), K::Playback, false, M::Playback, true},
        {C::VolumeUp, QStringLiteral("Volume Up"), keys({"Up"}), K::Playback, true, M::Playback},
        {C::VolumeDown, QStringLiteral("Volume Down"), keys({"Down"}), K::Playback, true, M::Playback},
        {C::Mute, QStringLiteral("Mute"), keys({"M"}), K::Playback, false, M::Playback, true},
        {C::SpeedDown, QStringLiteral("Slower"), keys({"["}), K::Playback, false, M::Playback},
        {C::SpeedUp, QStringLiteral("Faster"), keys({"]"}), K::Playback, false, M::Playback},
        {C::NormalSpeed, QStringLiteral("Normal Speed"), keys({"="}), K::Playback, false, M::Playback, true},
        {C::FullScreen, QStringLiteral("Full Screen"), keys({"F"}), K::Playback, false, M::Playback},
        // Escape belongs to the rest of the window unless there is a full screen to leave.
        {C::LeaveFullScreen, QStringLiteral("Leave Full Screen"), keys({"Esc"}), K::Playback, false, M::Playback, false,
         R::LeaveFullScreen},
        {C::SaveNote, QStringLiteral("Add"), {}, K::Window, false, M::None, false, R::Save},
        {C::JumpToNote, QStringLiteral("Jump"), keys({"Return", "Enter"}), K::NotesTable, false, M::None, false, R::Jump},
        {C::EditNote, QStringLiteral("Edit"), keys({"F2"}), K::NotesTable, false, M::None, false, R::Edit},
        {C::DeleteNote, QStringLiteral("Delete"), keys({"Del", "Backspace"}), K::NotesTable, false, M::None, false,
         R::Remove},
        // Escape in the note field drops the open draft or edit.
        {C::CloseNoteEditor, QStringLiteral("Close Note"), keys({"Esc"}), K::NoteField},
        {C::PreviewEffect, QStringLiteral("Preview 8s"), {}, K::Window, false, M::None, false, R::PreviewEffect},
        {C::ExportEffect, QStringLiteral("Export Effect…"), {}, K::Window, false, M::None, false, R::ExportEffect},
        {C::ShowOriginal, QStringLiteral("Original"), {}, K::Window, false, M::None, false, R::Original},
        {C::AnalyzeSpeech, QStringLiteral("Analyze Speech"), {}, K::Window, false, M::None, false, R::Transcribe},
        {C::ExportSRT, QStringLiteral("Export SRT…"), {}, K::Window, false, M::None, false, R::SaveSRT},
        {C::PreviewClip, QStringLiteral("Preview Clip"), keys({"Return", "Enter"}), K::ClipsTable, false, M::None,
         false, R::PreviewClip},
        {C::ExportClip, QStringLiteral("Export Clip…"), {}, K::Window, false, M::None, false, R::ExportClip},
        {C::CancelJob, QStringLiteral("Cancel Job"), {}, K::Window, false, M::None, false, R::Cancel},
    };
    // The returned reference stays valid for the rest of the program.
    return catalogue;
}

// A linear search over the table; each id appears once, so the first match is the command.
const Command &command(CommandId id)
{
    const auto &all = commandCatalogue();
    return *std::find_if(all.begin(), all.end(), [id](const Command &c) { return c.id == id; });
}

bool commandEnabled(EnableRule rule, const ControlStates &s)
{
    // Each rule maps to one field of the derived states, so a new EnableRule needs both a case
    // here and a field to read.
    switch (rule) {
    case EnableRule::Always: return true;
    case EnableRule::Open: return s.openButton;
    case EnableRule::Mark: return s.mark;
    case EnableRule::Save: return s.save;
    case EnableRule::Jump: return s.jump;
    case EnableRule::Edit: return s.edit;
    case EnableRule::Remove: return s.remove;
    case EnableRule::PreviewEffect: return s.previewEffect;
    case EnableRule::ExportEffect: return s.exportEffect;
    // Original and Cancel follow their controls' visibility: each is enabled exactly when its
    // control is not hidden.
    case EnableRule::Original: return !s.originalHidden;
    case EnableRule::Transcribe: return s.transcribe;
    case EnableRule::SaveSRT: return s.saveSRT;
    case EnableRule::PreviewClip: return s.previewClip;
    case EnableRule::ExportClip: return s.exportClip;
    case EnableRule::Cancel: return !s.cancelHidden;
    case EnableRule::LeaveFullScreen: return s.leaveFullScreen;
    case EnableRule::UndoNote: return s.undoNote;
    case EnableRule::RedoNote: return s.redoNote;
    }
    // Reached only for a value outside the listed enumerators.
    return false;
}
