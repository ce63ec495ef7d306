#pragma once

#include "inspector/ReviewPanel.h"
#include "shell/MainWindow.h"
#include "shell/NoteSlider.h"
#include "shell/Player.h"
#include "shell/Viewer.h"

#include <QTimer>
#include <memory>

// The tests' window onto a Viewer's private state: every member is a reference to the Viewer's own field
// (or the current value of a pointer), so a test reads and writes it as the Viewer's actions do.
struct ViewerProbe {
    explicit ViewerProbe(Viewer &v)
        : window(v.window.get()), inspector(v.inspector), surface(v.window->surface),
          openButton(v.window->openButton), filename(v.window->filename), empty(v.window->empty),
          elapsed(v.window->elapsed), seek(v.window->seek), toggle(v.window->toggle), player(v.player),
          timer(v.timer.get()), currentURL(v.currentURL), noteStore(v.noteStore), noteDraft(v.noteDraft),
          notesWritable(v.notesWritable), speech(v.speech), preview(v.preview), job(v.job), mediaLength(v.mediaLength),
          mediaHasVideo(v.mediaHasVideo), availableTime(v.availableTime), pendingSeek(v.pendingSeek),
          pendingPause(v.pendingPause), reportedError(v.reportedError), smoke(v.smoke), timecode(v.window->timecode),
          badge(v.window->badge), mute(v.window->mute), volume(v.window->volume), slider(v.window->seek),
          frameRate(v.frameRate), heldTime(v.heldTime), markWaiting(v.markWaiting), speed(v.speed)
    {
    }

    MainWindow *window;
    ReviewPanel *inspector;
    VideoSurface *surface;
    QPushButton *openButton;
    QLabel *filename;
    QLabel *empty;
    QLabel *elapsed;
    QSlider *seek;
    QPushButton *toggle;
    std::unique_ptr<Player> &player;
    QTimer *timer;
    std::optional<QString> &currentURL;
    ReviewStore &noteStore;
    std::optional<NoteDraft> &noteDraft;
    bool &notesWritable;
    std::optional<SpeechResult> &speech;
    std::optional<PreviewShown> &preview;
    std::shared_ptr<RenderJob> &job;
    qint64 &mediaLength;
    bool &mediaHasVideo;
    qint64 &availableTime;
    std::optional<qint64> &pendingSeek;
    bool &pendingPause;
    bool &reportedError;
    SmokeCheck &smoke;
    QLabel *timecode;
    QLabel *badge;
    QPushButton *mute;
    QSlider *volume;
    NoteSlider *slider;
    std::optional<EditRate> &frameRate;
    std::optional<qint64> &heldTime;
    bool &markWaiting;
    double &speed;
};

inline ViewerProbe probe(Viewer &v) { return ViewerProbe(v); }
inline ViewerProbe probe(Viewer *v) { return ViewerProbe(*v); }
inline ViewerProbe probe(const std::unique_ptr<Viewer> &v) { return ViewerProbe(*v); }
