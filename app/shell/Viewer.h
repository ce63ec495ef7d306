#pragma once

#include "notes/ReviewNote.h"
#include "notes/Timecode.h"
#include "notes/ReviewStore.h"
#include "shell/DialogProvider.h"
#include "speech/SpeechResult.h"
#include "tools/FileJob.h"
#include "tools/JobErrors.h"
#include "tools/JobRunner.h"
#include "tools/RenderJob.h"
#include "tools/ToolLocator.h"
#include "shell/SmokeCheck.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

class QAction;
class QMenuBar;
class QTimer;
class MainWindow;
class Player;
class ReviewPanel;
enum class PlayerState;
struct NoteExportFormat;
enum class PlaybackCommand;
struct ControlInputs;

// The note being written: its media time, and the id of the saved note being edited (none for a new note).
struct NoteDraft {
    qint64 time = 0;
    std::optional<QUuid> id;
};

// A rendered preview played in place of the opened media: the rendered file and the media time it starts at.
struct PreviewShown {
    QString url;
    qint64 start = 0;
};

// The one main controller: owns the window, the player, the refresh timer and all review state.
// Each subsystem's actions live in that subsystem's folder (NoteActions.cpp, EffectActions.cpp, ...).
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

    // ---- Playback operations ----
    void openMedia(const QString &url);
    void seekToTime(qint64 t);

    // ---- Frame-accurate transport (FrameTransport.cpp) and playback keys (PlaybackControls.cpp) ----
    // Shows the frame `count` frames on (back when negative), paused; while playing, pauses first.
    void stepFrames(int count);
    // Asks for a timecode, frame number or seconds and shows that frame, paused.
    void goToTime();
    // One item of the Playback menu, as its keys and the menu run it.
    void runPlaybackCommand(PlaybackCommand command);

    // ---- Inspector ----
    void refreshControls();
    ControlInputs controlInputs() const;
    std::optional<SpeechClip> selectedClip() const;
    std::optional<ReviewNote> selectedNote() const;

    // ---- Tools and jobs (app/tools/JobActions.cpp, FileJobActions.cpp) ----
    // Runs `work(job)` in the background as the one job; on success `finish(value)` runs on the main thread
    // with what the work returned. Dropped while another job runs.
    template <typename Work, typename Finish>
    void startJob(const QString &status, Work work, Finish finish);

    // ---- Export destinations (app/notes/ExportActions.cpp) ----
    // A save panel proposing baseName.extension; `chosen` runs only when a path is confirmed and the Viewer lives.
    void chooseExportDestination(const QString &baseName, const QString &extension,
                                 std::function<void(const QString &destination)> chosen);
    // Writes through a scratch directory beside `destination` and never replaces a file; reports on the status line.
    void writeExport(const QByteArray &bytes, const QString &destination, const QString &successMessage);

    DialogProvider &dialogs() const { return *dialogProvider; }
    // The window dialogs open over; none before launch.
    QWidget *dialogParent() const;
    // The status line, where every outcome is reported.
    void setStatus(const QString &text);

public slots:
    // ---- Shell and playback ----
    void openFile();
    void about();
    void togglePlay();
    void seekToPosition();
    void refresh();

    // ---- Notes ----
    void markTime();
    void saveNote();
    void editNote();
    void deleteNote();
    void jumpToNote();
    void exportNotes();

    // ---- Effects ----
    void effectChanged();
    void previewEffect();
    void exportEffect();
    void showOriginal();

    // ---- Speech ----
    void languageChanged();
    void analyzeSpeech();
    void exportSRT();
    void previewClip();
    void exportClip();

    // ---- Jobs ----
    void cancelJob();

private:
    friend struct ViewerProbe; // the tests' window onto the state below

    // ---- Shell ----
    std::unique_ptr<MainWindow> window; // made at construction, shown at launch
    ReviewPanel *inspector = nullptr;   // the window's inspector
    std::unique_ptr<Player> player;     // none when libVLC could not start
    std::unique_ptr<QTimer> timer;      // the refresh timer, set at launch
    bool launched = false;
    SmokeCheck smoke;

    // ---- Review state of the open media ----
    std::optional<QString> currentURL;   // the media file under review (absolute path)
    ReviewStore noteStore;               // root: <generic data>/Ostrivan/Review Notes
    std::optional<NoteDraft> noteDraft;  // the note being written
    bool notesWritable = true;           // false when the open media's notes could not be read
    NotesFileStamp notesStamp;           // the notes file as last read or written here
    std::optional<SpeechResult> speech;  // the last speech analysis
    std::optional<PreviewShown> preview; // the rendered preview being shown
    std::shared_ptr<RenderJob> job;      // the running external job
    qint64 mediaLength = 0;              // the open media's length (ms) once the player tells it; 0 = not known

    // ---- Playback ----
    bool mediaHasVideo = false;        // the open media has shown a video output
    qint64 availableTime = -1;         // playhead last read from the player; -1 = not known
    std::optional<qint64> pendingSeek; // a seek to make once playback runs
    bool pendingPause = false;         // pause right after that seek
    bool reportedError = false;        // the playback error message has been shown since the last load
    // libVLC 3 ends, rather than fails, on a missing or undecodable file; without this it would read as a
    // file that played to its end.
    bool playedSinceLoad = false;
    bool unplayable = false; // the media is no regular file, so it was never handed to the player
    // A seek asked for while playing, or while a pause is still landing, made once the pause has settled:
    // libVLC 3 keeps showing the old picture when the seek and the pause reach a playing player together,
    // although its time then reads right.
    struct SettlingSeek {
        qint64 time = 0;
        QElapsedTimer paused;
    };
    std::optional<SettlingSeek> settlingSeek;

    // ---- Frame-accurate transport (FrameTransport.cpp) ----
    // libVLC's time after a pause may name an earlier frame than the one on screen; so once a pause has
    // settled the player is sent to the start of the frame its time names, and the mark, the timecode and
    // the picture then agree.
    std::optional<EditRate> frameRate; // the open media's video rate; none for audio or while not known
    std::optional<qint64> heldTime;    // paused on a frame: the start of the frame on screen
    bool markWaiting = false;          // a mark made while playing takes the frame once the pause settles
    int stepsWaiting = 0;              // frame steps asked for before the pause settled
    std::optional<qint64> pauseEstimate; // the playhead when this viewer asked for the pause being settled
    QElapsedTimer pauseSeen;           // since the pause being settled was asked for or first seen
    std::unique_ptr<QTimer> settleTimer;
    double speed = 1.0;                // playback speed asked for
    std::vector<std::pair<PlaybackCommand, QAction *>> playbackActions; // the Playback menu's items

    // Launch steps
    void buildMenus();
    void connectWindow();
    void connectInspector();
    void connectInspectorKeys();
    void exportPluginPath();
    void createPlayer();
    void startTimer();
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Media open steps (loadNotes belongs to the notes subsystem: NoteActions.cpp)
    bool startMedia(const QString &source, const QString &title, std::optional<qint64> seekTo);
    void clearReviewState();
    void loadNotes(const QString &url);
    void reloadChangedNotes(bool always = false); // the notes file, when another process changed it
    void openDroppedFiles(const QList<QUrl> &urls);
    // Shows `next` in place of the shown preview (none goes back to no preview). `load` runs in between,
    // and only then does the old preview's folder go, so the player never reads a removed file.
    void replacePreview(std::optional<PreviewShown> next, const std::function<void()> &load = {});
    void removePreviewFolder(const PreviewShown &shown) const;

    // Tick steps
    void showIdleTransport();
    void applyPendingSeek(qint64 length);
    void checkSmokeVerdict();
    void pauseThenSeek(qint64 t);
    void finishSettlingSeek(PlayerState state);
    void showTransportExtras(qint64 time, qint64 length);

    // Frame-accurate transport steps
    qint64 frameTarget(qint64 t) const; // the start of the frame showing at `t` (`t` itself for audio)
    void holdFrame(qint64 t);           // a precise seek to a frame start, paused there
    void showFramePaused(qint64 t);     // holdFrame, or once a pause still landing has settled
    qint64 steppedFrom(qint64 t, int count) const; // the start of the frame `count` frames on from `t`'s
    void settlePause();                 // once paused for a moment: the waiting mark, then one seek to the held frame
    void startSettling();
    void pausePlayback(); // pauses a playing player and settles onto the frame it stopped at
    void seekBy(qint64 delta);
    void setSpeed(double next);
    void changeVolume(int delta);
    void setMuted(bool muted);
    void toggleFullScreen();
    void leaveFullScreen();
    void buildPlaybackMenu();
    void connectPlaybackControls();

    // Notes helpers
    void clearNoteEditor();
    // Escape in the note field: drops the open draft or edit; saved notes stay as they are.
    void closeNoteEditor();

    // Review report (app/report/ReportActions.cpp): stills grabbed in a job, then the file is made and saved.
    void exportReviewReport(const NoteExportFormat &format, const ReviewNotes &notes, const QString &base);

    // Tools and jobs
    // Each shows its fixed message on the status line when it finds nothing.
    std::optional<EffectRender> makeEffectRender();
    std::optional<SpeechEngine> makeSpeechEngine();
    // What an effect or clip action needs before it starts: open media, and the tools (or their message).
    std::optional<EffectRender> effectToolsForMedia();
    std::optional<std::pair<SpeechClip, SpeechEngine>> clipToolsForMedia();
    // Marks a job as running and shows `status`; false while another job runs.
    bool beginJob(const QString &status);
    // The background half of startJob, once the job is marked running.
    template <typename Work, typename Finish>
    void runJob(Work work, Finish finish);
    // A job that renders one file: a preview (no destination) shown in place of the media, or an export.
    void startFileJob(const QString &extension, const std::optional<QString> &destination, qint64 start,
                      const QString &status, FileRender render);
    // Where file jobs make, move and remove their files.
    ScratchFiles scratchFiles() const;
    // The progress bar beside the spinner, from the running job's watched output (each tick).
    void refreshJobProgress();
    // Job outcomes, on the main thread
    void finishJob(const std::optional<JobFailure> &failure, const std::function<void()> &finish);
    void finishFileJob(const QString &output, const std::optional<QString> &destination, qint64 start);

    // Termination (requestJobCancellation belongs to job control: JobActions.cpp)
    void requestJobCancellation();
    void stopAndDetach();

    std::unique_ptr<DialogProvider> dialogProvider;
    QMenuBar *menus = nullptr; // built before the window is shown, then handed to it
};

template <typename Work, typename Finish>
void Viewer::startJob(const QString &status, Work work, Finish finish)
{
    if (!beginJob(status))
        return;
    if constexpr (std::is_void_v<std::invoke_result_t<Work &, RenderJob &>>) {
        runJob(
            [work = std::move(work)](RenderJob &running) mutable {
                work(running);
                return std::monostate{};
            },
            [finish = std::move(finish)](std::monostate) mutable { finish(); });
    } else {
        runJob(std::move(work), std::move(finish));
    }
}

template <typename Work, typename Finish>
void Viewer::runJob(Work work, Finish finish)
{
    using Value = std::invoke_result_t<Work &, RenderJob &>;
    runJobInBackground(this, job, std::move(work), [this, finish = std::move(finish)](JobOutcome<Value> outcome) mutable {
        if (const auto *failure = std::get_if<JobFailure>(&outcome))
            finishJob(*failure, {});
        else
            finishJob(std::nullopt, [&] { finish(std::move(std::get<Value>(outcome))); });
    });
}
