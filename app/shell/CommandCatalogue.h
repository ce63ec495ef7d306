#pragma once

#include <QString>
#include <QStringList>
#include <vector>

struct ControlStates;

// Every command the reviewer can give, by menu, button or key.
enum class CommandId {
    About, Quit, Open, Cut, Copy, Paste, SelectAll, MarkTime, MarkIn, MarkOut, ToggleDone, UndoNoteChange, RedoNoteChange, ReviewerName,
    LoopRange,
    PlayPause, PlayFaster, BackFive, ForwardFive, FrameBack, FrameForward, Start, End, GoToTime,
    VolumeUp, VolumeDown, Mute, SpeedDown, SpeedUp, NormalSpeed, FullScreen, LeaveFullScreen,
    SaveNote, JumpToNote, EditNote, DeleteNote, CloseNoteEditor,
    PreviewEffect, ExportEffect, ShowOriginal,
    AnalyzeSpeech, ExportSRT, PreviewClip, ExportClip,
    CancelJob,
};

// Where a command's keys act.
enum class KeyScope {
    Window,     // a menu shortcut, anywhere in the window
    Playback,   // anywhere in the window, except keys the focused widget keeps for itself (focusKeepsKey)
    NotesTable, // only while that widget has the focus, before any window-wide shortcut
    ClipsTable,
    NoteField,
};

enum class MenuName { None, Application, File, Edit, Review, Playback };

// Which of the control rules enables a command; Always for those that are always offered.
enum class EnableRule {
    Always, Open, Mark, Save, Jump, Edit, Remove, PreviewEffect, ExportEffect, Original, Transcribe, SaveSRT,
    PreviewClip, ExportClip, Cancel, LeaveFullScreen, UndoNote, RedoNote,
};

struct Command {
    CommandId id;
    QString title;    // the menu item's or button's text
    QStringList keys; // portable key texts (QKeySequence::PortableText); the first is shown in a menu
    KeyScope scope = KeyScope::Window;
    bool repeats = false; // a held key repeats the command
    MenuName menu = MenuName::None;
    bool separatorAfter = false; // in its menu
    EnableRule rule = EnableRule::Always;
};

// The one list: menus, buttons and keys are built from it, in this order.
const std::vector<Command> &commandCatalogue();
const Command &command(CommandId id);

// Whether `rule` enables its command under `states`.
bool commandEnabled(EnableRule rule, const ControlStates &states);
