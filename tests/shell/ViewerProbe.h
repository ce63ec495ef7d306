#pragma once

#include "inspector/BusySpinner.h"
#include "inspector/NoteField.h"
#include "inspector/ReviewPanel.h"
#include "playback/PlaybackEngine.h"
#include "shell/MainWindow.h"
#include "shell/NoteSlider.h"
#include "shell/Viewer.h"

// Every widget the probe and the panel hand out, whole, so a test can use them without includes of its own.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <memory>

// Sets what the transport's playhead reads until its next poll, as a test of what follows from a playhead needs.
struct TransportProbe {
    static void setPlayhead(Transport &transport, qint64 t) { transport.playhead = t; }
};

// The tests' window onto a Viewer's parts: its widgets, its models, its transport and its job, each the
// Viewer's own, so a test drives them as the Viewer's wiring does.
struct ViewerProbe {
    explicit ViewerProbe(Viewer &v)
        : window(v.window.get()), inspector(v.inspector), surface(v.window->surface),
          openButton(v.window->openButton), filename(v.window->filename), empty(v.window->empty),
          elapsed(v.window->elapsed), seek(v.window->seek), toggle(v.window->toggle), timer(v.timer.get()),
          timecode(v.window->timecode), badge(v.window->badge), mute(v.window->mute), volume(v.window->volume),
          slider(v.window->seek), transport(v.transport), notes(v.notes), speech(v.speech), effects(v.effects),
          jobs(v.jobs), notesActions(v.notesActions), smoke(v.smoke), player(v.transport.engine())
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
    QTimer *timer;
    QLabel *timecode;
    QLabel *badge;
    QPushButton *mute;
    QSlider *volume;
    NoteSlider *slider;
    Transport &transport;
    NotesModel &notes;
    SpeechModel &speech;
    EffectsModel &effects;
    JobController &jobs;
    NotesController &notesActions;
    SmokeCheck &smoke;
    PlaybackEngine *player; // none when libVLC could not start

    void setPlayhead(qint64 t) { TransportProbe::setPlayhead(transport, t); }
};

inline ViewerProbe probe(Viewer &v) { return ViewerProbe(v); }
inline ViewerProbe probe(Viewer *v) { return ViewerProbe(*v); }
inline ViewerProbe probe(const std::unique_ptr<Viewer> &v) { return ViewerProbe(*v); }
