#pragma once

#include "FakeDialogs.h"
#include "ViewerProbe.h"
#include "shell/Viewer.h"
#include "support/TestSupport.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

// The clips CTest's test-media fixture makes for the viewer tests.
struct GeneratedMedia {
    QString video;      // 4 s, 320x240 test pattern with a tone
    QString shortVideo; // 1.5 s
    QString colours;    // 2 s red, 2 s green, 2 s blue, 320x240
    QString audio;      // 3 s tone, WAV
    QString garbage;    // bytes that are no media
    QString directory;  // this program's own, where tests may make files
};

// Nothing when the clips are absent (a run outside CTest).
std::optional<GeneratedMedia> generatedMedia();

// A Viewer made and launched as at start-up (window, menus, player, timer) but without exec(); the test
// drives the event loop itself. The dialogs are fakes whose answers the test sets.
class ViewerHarness {
public:
    explicit ViewerHarness(const QStringList &arguments = {});
    ~ViewerHarness();

    Viewer &viewer() { return *view; }
    Viewer *operator->() { return view.get(); }
    FakeDialogs::Record &asked() { return *record; }
    void answerOpen(const std::optional<QString> &path) { *openAnswer = path; }
    void answerAlert(AlertAnswer answer) { *alertAnswer = answer; }
    void answerSave(const std::optional<QString> &path) { *saveAnswer = path; }
    void answerText(const std::optional<QString> &text) { *textAnswer = text; }

    enum class Picture { video, none };
    // Opens `path` and waits until it plays and a note can be marked; for video, until its picture and frame
    // rate are known too.
    void openPlaying(const QString &path, Picture picture = Picture::video);
    // The same, then pauses as the reviewer does and waits until the pause holds (for video, on a frame).
    void openPaused(const QString &path, Picture picture = Picture::video);

    // What the status line says.
    QString status() const { return probe(*view).inspector->status->text(); }
    // The player's state; Idle without a player.
    PlayerState playerState() const;
    qint64 playerTime() const;

    // Runs the event loop until `condition` holds or `timeoutMs` passes; true when it held.
    static bool waitFor(const std::function<bool()> &condition, int timeoutMs = 10000);
    // Runs the event loop until no job runs or `timeoutMs` passes; true when none runs.
    bool waitForIdle(int timeoutMs = 60000) const;
    // Runs the event loop for about `ticks` refresh ticks.
    static void runTicks(int ticks);

private:
    std::shared_ptr<FakeDialogs::Record> record;
    std::shared_ptr<std::optional<QString>> openAnswer;
    std::shared_ptr<AlertAnswer> alertAnswer;
    std::shared_ptr<std::optional<QString>> saveAnswer;
    std::shared_ptr<std::optional<QString>> textAnswer;
    std::unique_ptr<Viewer> view;
};

inline ViewerProbe probe(ViewerHarness &h) { return ViewerProbe(h.viewer()); }
inline ViewerProbe probe(const std::unique_ptr<ViewerHarness> &h) { return ViewerProbe(h->viewer()); }
