#pragma once

#include "common/DialogProvider.h"
#include "common/Dialogs.h"
#include "common/StatusLine.h"
#include "effects/EffectsController.h"
#include "effects/EffectsModel.h"
#include "notes/NotesController.h"
#include "notes/NotesModel.h"
#include "playback/Transport.h"
#include "report/ReportController.h"
#include "shell/CommandCatalogue.h"
#include "shell/SmokeCheck.h"
#include "speech/SpeechController.h"
#include "speech/SpeechModel.h"
#include "tools/ExportWriter.h"
#include "tools/JobController.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QMenuBar;
class QTimer;
class MainWindow;
class ReviewPanel;
struct ControlInputs;

// The hub: makes the models, the controllers and the window, and wires them together in one place. It owns
// no review state itself; time is the Transport's, data the models', actions the controllers'.
class Viewer : public QObject {
    Q_OBJECT

public:
    // `dialogs` answers every open/save panel and alert; null means the real Qt dialogs.
    explicit Viewer(std::unique_ptr<DialogProvider> dialogs = nullptr, QObject *parent = nullptr);
    ~Viewer() override;

    // The launch sequence: menus, window, wiring, player, command line, refresh timer.
    // `arguments` excludes the program name.
    void launch(const QStringList &arguments, const QString &workingDirectory);
    // The clean-up when the application quits: timer, running job, playback, shown preview.
    void terminate();

    static constexpr int seekRange = 10000;

    // Opens `url` as the media under review (the Open panel, a drop and the command line come here).
    void openMedia(const QString &url);

    // Thin forwards to the transport and the controllers, for the command line and the tests' drivers.
    void seekToTime(qint64 t) { transport.seekToTime(t); }
    void stepFrames(int count) { transport.stepFrames(count); }
    // Asks for a timecode, frame number or seconds and shows that frame, paused.
    void goToTime();
    // One command of the catalogue, as its menu item, button or key runs it.
    void runCommand(CommandId id);
    template <typename Work, typename Finish>
    void startJob(const QString &text, Work work, Finish finish)
    {
        jobs.startJob(text, std::move(work), std::move(finish));
    }

    // ---- Inspector ----
    void refreshControls();
    ControlInputs controlInputs() const;
    std::optional<SpeechClip> selectedClip() const;
    std::optional<ReviewNote> selectedNote() const;

    DialogProvider &dialogs() const { return *dialogProvider; }
    // The window dialogs open over; none before launch.
    QWidget *dialogParent() const;
    // The status line, where every outcome is reported.
    void setStatus(const QString &text) { status.set(text); }

public slots:
    void openFile();
    void about();
    // Quits; while a job runs, only once the reviewer agrees to cancel it.
    void quit();
    void togglePlay() { transport.togglePlay(); }
    void seekToPosition();
    void refresh();

    void markTime() { notesActions.markTime(); }
    // "Loop Range": loops the selected note's range, else the draft's in and out; again, stops looping.
    void toggleLoop();
    void saveNote();
    void editNote() { notesActions.editNote(selectedNote()); }
    void deleteNote() { notesActions.deleteNote(selectedNote()); }
    void jumpToNote() { notesActions.jumpToNote(selectedNote()); }
    void exportNotes();

    void effectChanged();
    void previewEffect() { effectsActions.previewEffect(); }
    void exportEffect() { effectsActions.exportEffect(); }
    void showOriginal() { effectsActions.showOriginal(); }

    void languageChanged() { speechActions.languageChanged(); }
    void analyzeSpeech();
    void exportSRT() { speechActions.exportSRT(); }
    void previewClip() { speechActions.previewClip(selectedClip()); }
    void exportClip() { speechActions.exportClip(selectedClip()); }

    void cancelJob() { jobs.cancel(); }

private:
    friend struct ViewerProbe; // the tests' window onto the parts below

    std::unique_ptr<DialogProvider> dialogProvider;
    Dialogs dialogSeam;
    StatusLine status;

    // ---- Data and time ----
    NotesModel notes;
    SpeechModel speech;
    EffectsModel effects;
    Transport transport;
    JobController jobs;
    ExportWriter exports;

    // ---- Actions ----
    NotesController notesActions;
    EffectsController effectsActions;
    SpeechController speechActions;
    ReportController reportActions;

    // ---- Shell ----
    std::unique_ptr<MainWindow> window; // made at construction, shown at launch
    ReviewPanel *inspector = nullptr;   // the window's inspector
    std::unique_ptr<QTimer> timer;      // the refresh timer, set at launch
    bool launched = false;
    SmokeCheck smoke;
    QMenuBar *menus = nullptr; // built before the window is shown, then handed to it
    std::map<CommandId, QAction *> actions; // one per command of the catalogue, made at launch

    // Construction and launch steps
    void buildCommands();
    void bindButtons();
    void buildMenus();
    void connectModels();
    void connectWindow();
    void connectInspector();
    void exportPluginPath();
    void createPlayer();
    void startTimer();
    bool eventFilter(QObject *watched, QEvent *event) override;

    void clearReviewState();
    // Keeps where the media under review was left, for when it is opened again; and goes back there.
    void rememberPosition();
    void resumePosition(const QString &url);
    std::optional<qint64> pendingResume;
    void openDroppedFiles(const QList<QUrl> &urls);
    void askToQuit();
    bool askingToQuit = false;
    bool quitConfirmed = false; // the reviewer agreed to cancel the running job

    // The transport row, from the transport's state
    void showTransport();
    void showIdleTransport();
    void showPlaybackBadge();
    void checkSmokeVerdict();
    void refreshJobProgress(const std::optional<JobProgress> &reading);

    // Playback controls
    void changeVolume(int delta);
    void setMuted(bool muted);
    void toggleFullScreen();
    void leaveFullScreen();
    void runPlaybackCommand(CommandId id);
    void connectPlaybackControls();
    void focusNoteField();
    // Once the note is saved or closed: back to the table or the video, whichever the note was opened from.
    void leaveNoteField();
    bool noteOpenedFromTable = false;

    void stopAndDetach();
};
