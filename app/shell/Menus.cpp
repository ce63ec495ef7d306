// Menus, buttons and keys, all made from the command catalogue.
#include "shell/Viewer.h"

#include "inspector/KeyActions.h"
#include "inspector/NoteField.h"
#include "inspector/ReviewPanel.h"
#include "playback/VlcEngine.h"
#include "shell/AboutText.h"
#include "shell/CommandCatalogue.h"
#include "shell/MainWindow.h"
#include "shell/PlaybackKeyFilter.h"
#include "shell/ProjectVersion.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <map>

namespace {

// Edit items act on whatever widget has the keyboard focus, as the standard slots of Qt's editors do.
void sendToFocus(const char *slot)
{
    // The slot runs only if the focused widget declares a no-argument slot of that name; for
    // "copy" it looks up "copy()". With no focus widget, or no such slot, nothing happens.
    QWidget *focused = QApplication::focusWidget();
    if (focused && focused->metaObject()->indexOfSlot((QByteArray(slot) + "()").constData()) >= 0)
        QMetaObject::invokeMethod(focused, slot);
}

QList<QKeySequence> sequencesOf(const Command &c)
{
    QList<QKeySequence> sequences;
    // Each key string is read as portable text, so names like "Ctrl+O" parse the same way on every
    // platform.
    for (const QString &key : c.keys)
        sequences << QKeySequence::fromString(key, QKeySequence::PortableText);
    return sequences;
}

// A button is its action's face: it runs the action, and is enabled (or, for `hides`, shown) with it.
void bindButton(QPushButton *button, QAction *action, bool hides = false)
{
    // A click triggers the action, so it reaches runCommand exactly as a menu item or shortcut
    // would.
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    // Only later changes are copied: the button keeps its own enabled or hidden state until the
    // action first emits changed.
    QObject::connect(action, &QAction::changed, button, [button, action, hides] {
        if (hides)
            button->setHidden(!action->isEnabled());
        else
            button->setEnabled(action->isEnabled());
    });
}

} // namespace

// At construction: one action per command, its keys, and the buttons that show it.
void Viewer::buildCommands()
{
    // Makes one action per catalogue command, owned by the window and stored in actions by id.
    // buildMenus and bindButtons look these up with at, which throws for an id that has no action.
    for (const Command &c : commandCatalogue()) {
        auto *action = new QAction(c.title, window.get());
        actions[c.id] = action;
        // LoopRange is the only checkable action.
        action->setCheckable(c.id == CommandId::LoopRange); // the menu shows whether a loop plays
        // Every action, whatever its scope, ends up in runCommand with its own id captured.
        connect(action, &QAction::triggered, this, [this, id = c.id] { runCommand(id); });
        const QList<QKeySequence> sequences = sequencesOf(c);
        switch (c.scope) {
        case KeyScope::Window:
            // The default shortcut context applies, so these keys work anywhere in the window.
            action->setShortcuts(sequences);
            break;
        case KeyScope::Playback:
            // Shown in the menu only; PlaybackKeyFilter delivers the keys so text fields keep theirs.
            action->setShortcuts(sequences);
            action->setShortcutContext(Qt::WidgetShortcut);
            action->setShortcutVisibleInContextMenu(true);
            break;
        case KeyScope::NotesTable:
        case KeyScope::ClipsTable:
        case KeyScope::NoteField: {
            // The keys are bound on the notes table, the clips table or the note field, so they
            // act only while that widget handles the key. Each binding passes only the key of the
            // sequence's first combination, without its modifiers.
            QWidget *place = c.scope == KeyScope::NotesTable   ? static_cast<QWidget *>(inspector->notesTable)
                             : c.scope == KeyScope::ClipsTable ? static_cast<QWidget *>(inspector->clipsTable)
                                                               : static_cast<QWidget *>(inspector->note);
            for (const QKeySequence &sequence : sequences)
                KeyActions::on(place)->bind(sequence[0].key(), [action] { action->trigger(); });
            break;
        }
        }
    }
    // Runs last because it reads the actions made in the loop above.
    bindButtons();
}

// At launch: the menus, and the playback keys wherever the focus is in the window.
void Viewer::buildMenus()
{
    menus = new QMenuBar(window.get());
    // Holds only these five menus. A command naming any other menu except None makes at throw.
    const std::map<MenuName, QMenu *> menu{
        {MenuName::Application, new QMenu(QStringLiteral("Ostrivan Media Viewer"), menus)},
        {MenuName::File, new QMenu(QStringLiteral("File"), menus)},
        {MenuName::Edit, new QMenu(QStringLiteral("Edit"), menus)},
        {MenuName::Review, new QMenu(QStringLiteral("Review"), menus)},
        {MenuName::Playback, new QMenu(QStringLiteral("Playback"), menus)},
    };
    std::vector<PlaybackKeyFilter::Key> playbackKeys;
    for (const Command &c : commandCatalogue()) {
        QAction *action = actions.at(c.id);
        // Collects the sequences that buildCommands set as shortcuts, together with each command's
        // repeat flag, for the key filter.
        if (c.scope == KeyScope::Playback)
            for (const QKeySequence &sequence : action->shortcuts())
                playbackKeys.push_back({sequence, action, c.repeats});
        if (c.menu != MenuName::None) {
            menu.at(c.menu)->addAction(action);
            if (c.separatorAfter)
                menu.at(c.menu)->addSeparator();
        }
    }
    // The order of this list is the order of the menus in the bar.
    for (MenuName name : {MenuName::Application, MenuName::File, MenuName::Edit, MenuName::Review, MenuName::Playback})
        menus->addMenu(menu.at(name));
    // The filter is installed on the whole application, so it sees key events for every widget.
    qApp->installEventFilter(new PlaybackKeyFilter(window.get(), std::move(playbackKeys), this));
}

void Viewer::bindButtons()
{
    ReviewPanel *panel = inspector;
    bindButton(window->openButton, actions.at(CommandId::Open));
    bindButton(panel->mark, actions.at(CommandId::MarkTime));
    bindButton(panel->save, actions.at(CommandId::SaveNote));
    bindButton(panel->jump, actions.at(CommandId::JumpToNote));
    bindButton(panel->edit, actions.at(CommandId::EditNote));
    bindButton(panel->remove, actions.at(CommandId::DeleteNote));
    bindButton(panel->previewEffect, actions.at(CommandId::PreviewEffect));
    bindButton(panel->exportEffect, actions.at(CommandId::ExportEffect));
    // The Original button, like Cancel below, is hidden rather than greyed out while its action is
    // disabled.
    bindButton(panel->original, actions.at(CommandId::ShowOriginal), true);
    bindButton(panel->transcribe, actions.at(CommandId::AnalyzeSpeech));
    bindButton(panel->saveSRT, actions.at(CommandId::ExportSRT));
    bindButton(panel->previewClip, actions.at(CommandId::PreviewClip));
    bindButton(panel->exportClip, actions.at(CommandId::ExportClip));
    bindButton(panel->cancel, actions.at(CommandId::CancelJob), true);
    // Return in the note field saves the note, and a double-click on a notes row jumps to it, by
    // the same actions the buttons use.
    connect(panel->note, &NoteField::returnPressed, actions.at(CommandId::SaveNote), &QAction::trigger);
    connect(panel->notesTable, &QTableView::doubleClicked, actions.at(CommandId::JumpToNote), &QAction::trigger);
}

void Viewer::connectInspector()
{
    ReviewPanel *panel = inspector;
    connect(panel->exportNotes, &QComboBox::activated, this, &Viewer::exportNotes);
    connect(panel->effect, &QComboBox::activated, this, &Viewer::effectChanged);
    connect(panel->language, &QComboBox::activated, this, &Viewer::languageChanged);
    // The panel may call back after the Viewer is gone, and then the guarded pointer turns the
    // call into nothing.
    QPointer<Viewer> self(this);
    panel->selectionChanged = [self] {
        if (self)
            self->refreshControls();
    };
}

// Ids not listed here are handled by runPlaybackCommand through the default branch.
void Viewer::runCommand(CommandId id)
{
    using C = CommandId;
    switch (id) {
    case C::About: about(); break;
    case C::Quit: quit(); break;
    case C::Open: openFile(); break;
    // Cut, copy, paste and select-all are not handled here. They are forwarded to whichever editor
    // has the focus.
    case C::Cut: sendToFocus("cut"); break;
    case C::Copy: sendToFocus("copy"); break;
    case C::Paste: sendToFocus("paste"); break;
    case C::SelectAll: sendToFocus("selectAll"); break;
    case C::MarkTime: markTime(); break;
    case C::MarkIn: notesActions.markIn(); break;
    case C::MarkOut: notesActions.markOut(); break;
    case C::ToggleDone: notesActions.toggleDone(selectedNote()); break;
    case C::UndoNoteChange: notesActions.undoChange(); break;
    case C::RedoNoteChange: notesActions.redoChange(); break;
    case C::ReviewerName: notesActions.askReviewerName(); break;
    case C::LoopRange: toggleLoop(); break;
    case C::SaveNote: saveNote(); break;
    case C::JumpToNote: jumpToNote(); break;
    case C::EditNote: editNote(); break;
    case C::DeleteNote: deleteNote(); break;
    case C::CloseNoteEditor: notesActions.closeNoteEditor(); break;
    case C::PreviewEffect: previewEffect(); break;
    case C::ExportEffect: exportEffect(); break;
    case C::ShowOriginal: showOriginal(); break;
    case C::AnalyzeSpeech: analyzeSpeech(); break;
    case C::ExportSRT: exportSRT(); break;
    case C::PreviewClip: previewClip(); break;
    case C::ExportClip: exportClip(); break;
    case C::CancelJob: cancelJob(); break;
    default: runPlaybackCommand(id); break;
    }
}

void Viewer::about()
{
    // Does nothing before launch has shown the window.
    if (!launched)
        return;
    AlertRequest request;
    request.message = QStringLiteral("Ostrivan Media Viewer");
    request.informative = aboutText(QString::fromLatin1(projectVersion), VlcEngine::version());
    request.buttons = {QStringLiteral("OK")};
    // The empty callback means the answer is ignored.
    dialogs().showAlert(window.get(), request, {});
}

void Viewer::quit()
{
    // While a job runs, the first call only asks. A confirmed answer sets quitConfirmed and calls
    // quit again, which then reaches the queued quit.
    if (jobs.running() && !quitConfirmed) {
        askToQuit();
        return;
    }
    // Qt's quit closes the window first, which the window's filter lets through now.
    QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection);
}

void Viewer::askToQuit()
{
    // askingToQuit keeps a second alert from opening while one is showing. The callback clears it
    // whatever the answer.
    if (askingToQuit || !launched)
        return;
    askingToQuit = true;
    AlertRequest request;
    request.message = QStringLiteral("Quit and cancel the running job?");
    request.informative = QStringLiteral("The job stops, and nothing it has made so far is kept.");
    request.buttons = {QStringLiteral("Quit"), QStringLiteral("Don’t Quit")};
    QPointer<Viewer> self(this);
    dialogs().showAlert(window.get(), request, [self](AlertAnswer answer) {
        if (!self)
            return;
        self->askingToQuit = false;
        // Answer 0 is the first button, "Quit"; "Don't Quit" (answer 1) only clears the flag.
        if (answer.button != 0)
            return;
        self->quitConfirmed = true;
        // Cancellation is requested first, then quit runs again with quitConfirmed set, so it
        // skips the question.
        self->jobs.requestCancellation();
        self->quit();
    });
}

void Viewer::openFile()
{
    // Opening is ignored while a job runs or before launch. Dismissing the panel without choosing
    // leaves the current file open.
    if (jobs.running() || !launched)
        return;
    QPointer<Viewer> self(this);
    dialogs().chooseOpenFile(window.get(), [self](std::optional<QString> chosen) {
        if (self && chosen)
            self->openMedia(*chosen);
    });
}
