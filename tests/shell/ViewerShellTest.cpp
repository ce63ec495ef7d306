// The shell around playback: command line, menus, open panel, drops, About, termination.
#include "ViewerHarness.h"
#include "support/RunningJob.h"
#include "support/ViewerFixtures.h"

#include "playback/VideoSurface.h"
#include "playback/VlcEngine.h"
#include "speech/SpeechLanguages.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <csignal>

namespace {

// Sends a drag-enter and then a drop at the window's centre, both carrying the same URLs, and
// returns whether the enter was accepted. The drop is sent even when the enter was refused, so a
// test also sees that a refused drag opens nothing.
bool dropOn(Viewer &v, const QList<QUrl> &urls)
{
    QMimeData data;
    data.setUrls(urls);
    const QPoint centre = probe(v).window->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(probe(v).window, &enter);
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(probe(v).window, &drop);
    return enter.isAccepted();
}

} // namespace

TEST(Shell, WrongCommandLinesOpenNothing)
{
    OV_REQUIRE_MEDIA(media, generatedMedia());
    // Four malformed command lines: --open without a path, --open with two paths, an upper-case
    // flag, and a bare path without the flag.
    const QList<QStringList> wrong = {
        {"--open"}, {"--open", media.video, media.video}, {"--OPEN", media.video}, {media.video}};
    for (const QStringList &arguments : wrong) {
        // Each command line gets a fresh harness, so one case's state cannot carry into the next.
        ViewerHarness h(arguments);
        // Three ticks (650 ms) give the launch time to act on the arguments before the checks run.
        ViewerHarness::runTicks(3);
        EXPECT_FALSE(probe(h).transport.media()) << arguments.join(' ').toStdString();
        EXPECT_EQ(probe(h).filename->text(), QString("No file open"));
        EXPECT_EQ(probe(h).empty->text(), QString("Open a video or audio file"));
        // An unset smoke url shows that none of these command lines started the smoke check
        // either.
        EXPECT_FALSE(probe(h).smoke.url);
        EXPECT_EQ(probe(h).elapsed->text(), QString("0:00 / 0:00"));
        EXPECT_FALSE(probe(h).toggle->isEnabled());
    }
}

TEST(Shell, StartsWithTheInitialState)
{
    ViewerHarness h;
    ASSERT_TRUE(probe(h).window);
    EXPECT_TRUE(probe(h).window->isVisible());
    EXPECT_GE(probe(h).window->minimumWidth(), 810);
    EXPECT_EQ(probe(h).window->minimumHeight(), 550);
    EXPECT_TRUE(probe(h).timer && probe(h).timer->isActive());
    EXPECT_EQ(probe(h).timer->interval(), 200);
    QStringList languageCodes;
    for (const SpeechLanguage &language : speechLanguages())
        languageCodes << language.code;
    EXPECT_EQ(languageCodes, QStringList({"auto", "en", "hi"}));
    EXPECT_TRUE(probe(h).notes.store.root.endsWith("/Ostrivan/Review Notes"));
    // With nothing open, the transport reports -1 for its available time.
    EXPECT_EQ(probe(h).transport.availableTime(), -1);
    EXPECT_TRUE(probe(h).notes.writable());
    EXPECT_EQ(probe(h).inspector->draft->text(), QString("Open a file to start reviewing."));
    // This is an ASSERT because the next line dereferences the player.
    ASSERT_TRUE(probe(h).player);
    EXPECT_EQ(probe(h).player->volume(), 85);
    EXPECT_TRUE(probe(h).openButton->isEnabled());
    EXPECT_FALSE(probe(h).inspector->mark->isEnabled());
    EXPECT_TRUE(probe(h).inspector->original->isHidden());
    EXPECT_TRUE(probe(h).inspector->cancel->isHidden());
    EXPECT_EQ(probe(h).inspector->width(), 356);
    EXPECT_EQ(probe(h).toggle->width(), 72);
    EXPECT_GE(probe(h).surface->height(), 260);

    // A long name keeps its whole text and does not widen the window.
    const int width = probe(h).window->width();
    // The name is set on the label directly, not through openMedia, so only the layout is under
    // test.
    probe(h).filename->setText(QString("a very long file name ").repeated(20) + ".mov");
    // Processing events lets the layout react to the new text before the width is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(probe(h).window->width(), width);
    EXPECT_TRUE(probe(h).filename->text().endsWith(".mov"));
}

TEST(Shell, ThePositionSliderKeepsItsWidthAtTheMinimumSize)
{
    ViewerHarness h;
    MainWindow *window = probe(h).window;
    // The widest the rest of the transport row gets: long times and every badge.
    probe(h).elapsed->setText("10:00:00 / 10:00:00");
    probe(h).timecode->setText("10:00:00:00 · #900000");
    probe(h).badge->setText("Loop · 0.25× · Muted");
    probe(h).badge->show();
    // Shrinks the window to its minimum while the row holds its widest texts.
    window->resize(window->minimumSize());
    // The resize is waited for rather than assumed, because the window's size changes through the
    // event loop. The wait is capped at 2 s.
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return window->width() == window->minimumWidth(); }, 2000));
    // One more tick lets the refresh timer run once at the new size before the widths are
    // measured.
    ViewerHarness::runTicks(1);
    EXPECT_GE(probe(h).seek->width(), MainWindow::minimumSeekWidth);
    EXPECT_GE(probe(h).elapsed->width(), probe(h).elapsed->sizeHint().width());
    EXPECT_GE(probe(h).timecode->width(), probe(h).timecode->sizeHint().width());
    EXPECT_GE(probe(h).badge->width(), probe(h).badge->minimumWidth());
    EXPECT_GE(probe(h).volume->width(), probe(h).volume->minimumWidth());
    // The volume slider's right edge must stay left of the inspector's left edge. An overlap means
    // the row needs more width than it was given.
    EXPECT_LE(probe(h).volume->geometry().right(), probe(h).inspector->geometry().left()) << "the row overflows";
}

TEST(Shell, MenusAreInOrderWithTheirShortcuts)
{
    ViewerHarness h;
    QStringList titles;
    QStringList items;
    // Each top-level action is expected to carry a menu. Each item is recorded as "text=shortcut",
    // and each separator as "-".
    for (QAction *menu : probe(h).window->menuBar()->actions()) {
        titles << menu->text();
        for (QAction *item : menu->menu()->actions())
            items << (item->isSeparator() ? QString("-") : item->text() + "=" + item->shortcut().toString());
    }
    EXPECT_EQ(titles, QStringList({"Ostrivan Media Viewer", "File", "Edit", "Review", "Playback"}));
    // An item without a shortcut ends in "=". The Normal Speed entry shows as "Normal Speed=="
    // because its own shortcut is "=".
    EXPECT_EQ(items, QStringList({"About Ostrivan Media Viewer=", "-", "Quit Ostrivan Media Viewer=Ctrl+Q",
                                  "Open File…=Ctrl+O", "Cut=Ctrl+X", "Copy=Ctrl+C", "Paste=Ctrl+V",
                                  "Select All=Ctrl+A", "Mark Time=Ctrl+Shift+M", "Toggle Done=Ctrl+D",
                                  "Undo Note Change=Ctrl+Z", "Redo Note Change=Ctrl+Shift+Z", "Reviewer Name…=",
                                  // Playback: the keys that work wherever the focus is, shown in the menu
                                  "Play/Pause=Space", "Play Faster=L", "Back 5 Seconds=Shift+Left",
                                  "Forward 5 Seconds=Shift+Right", "Previous Frame=Left", "Next Frame=Right",
                                  "Go to Start=Home", "Go to End=End", "Go to Time…=Ctrl+G", "Mark In=I", "Mark Out=O",
                                  "Loop Range=Ctrl+L", "-", "Volume Up=Up",
                                  "Volume Down=Down", "Mute=M", "-", "Slower=[", "Faster=]", "Normal Speed==", "-",
                                  "Full Screen=F", "Leave Full Screen=Esc"}));
}

TEST(Shell, OpenPanelOpensTheChosenFileUnlessAJobRuns)
{
    OV_REQUIRE_MEDIA(media, generatedMedia());
    ViewerHarness h;
    // A nullopt answer behaves as a cancelled panel: the panel is still counted, but nothing
    // opens.
    h.answerOpen(std::nullopt); // cancelled
    probe(h).openButton->click();
    EXPECT_EQ(h.asked().openPanels, 1);
    EXPECT_FALSE(probe(h).transport.media());

    h.answerOpen(media.video);
    probe(h).openButton->click();
    EXPECT_EQ(probe(h).transport.media(), media.video);
    EXPECT_EQ(probe(h).filename->text(), QString("video clip.mp4"));

    // While `job` lives, jobs.current() is set, so for the rest of the test a job counts as
    // running.
    const RunningJob job(probe(h).jobs);
    h->openFile();
    // The count stays at 2: openFile showed no third panel.
    EXPECT_EQ(h.asked().openPanels, 2) << "a panel was shown while a job runs";
    h->openMedia(media.audio);
    EXPECT_EQ(probe(h).transport.media(), media.video) << "openMedia acted while a job runs";
}

TEST(Shell, DropOpensOneFileAsTheOpenPanelWould)
{
    OV_REQUIRE_MEDIA(media, generatedMedia());
    ViewerHarness h;
    // Three drops are refused: two files at once, a directory, and a non-local URL. None of them
    // leaves media open.
    EXPECT_FALSE(dropOn(h.viewer(), {QUrl::fromLocalFile(media.video), QUrl::fromLocalFile(media.audio)}));
    EXPECT_FALSE(dropOn(h.viewer(), {QUrl::fromLocalFile(media.directory)}));
    EXPECT_FALSE(dropOn(h.viewer(), {QUrl("https://example.invalid/a.mp4")}));
    EXPECT_FALSE(probe(h).transport.media());

    // A single local file is accepted and opened, as the open panel would open it.
    EXPECT_TRUE(dropOn(h.viewer(), {QUrl::fromLocalFile(media.audio)}));
    EXPECT_EQ(probe(h).transport.media(), media.audio);

    const RunningJob job(probe(h).jobs);
    // While a job runs, even a single-file drop is refused, and the audio stays open.
    EXPECT_FALSE(dropOn(h.viewer(), {QUrl::fromLocalFile(media.video)}));
    EXPECT_EQ(probe(h).transport.media(), media.audio);
}

TEST(Shell, AboutNamesThisVersionAndLibVLCs)
{
    ViewerHarness h;
    // About is the first item of the first menu, matching the order the menu test checks.
    QAction *about = probe(h).window->menuBar()->actions().first()->menu()->actions().first();
    about->trigger();
    ASSERT_EQ(h.asked().alerts.size(), 1);
    const AlertRequest &alert = h.asked().alerts.first();
    EXPECT_EQ(alert.message, QString("Ostrivan Media Viewer"));
    EXPECT_EQ(alert.buttons, QStringList({"OK"}));
    // The expected text is built from VlcEngine::version(), so the check holds for whichever
    // libVLC is linked.
    EXPECT_TRUE(alert.informative.contains(QString("Playback uses LibVLC %1 by VideoLAN.").arg(VlcEngine::version())));
    // The version macro is joined with the adjacent string literals into one prefix at compile
    // time.
    EXPECT_TRUE(alert.informative.startsWith("Version " OSTRIVAN_PROJECT_VERSION ", ")) << alert.informative.toStdString();
}

TEST(Shell, TerminationStopsTheTimerTheJobChildAndThePreview)
{
    OV_REQUIRE_MEDIA(media, generatedMedia());
    ViewerHarness h({"--open", media.video});
    // A toggle that reads "Pause" is taken to mean that the --open file has started playing.
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return probe(h).toggle->text() == "Pause"; }));

    QProcess child;
    child.start("sleep", {"30"});
    ASSERT_TRUE(child.waitForStarted());
    const RunningJob job(probe(h).jobs);
    // A real sleeping child's pid is set as the job's active process, so the test can see whether
    // terminate signals it.
    probe(h).jobs.current()->active = pid_t(child.processId());

    QTemporaryDir scratch;
    const QString previewDir = scratch.path() + "/.ostrivan-preview";
    ASSERT_TRUE(QDir().mkpath(previewDir));
    // An empty file inside the folder means terminate has to remove its contents, not only an
    // empty directory.
    ASSERT_TRUE(QFile(previewDir + "/preview.wav").open(QIODevice::WriteOnly));
    probe(h).effects.replacePreview(PreviewShown{previewDir + "/preview.wav", 1000});

    h->terminate();
    EXPECT_FALSE(probe(h).timer->isActive());
    EXPECT_TRUE(probe(h).jobs.current()->cancelled);
    ASSERT_TRUE(child.waitForFinished(5000)) << "the job's child was not asked to stop";
    // CrashExit means the child ended from a signal; it did not exit on its own before its 30 s
    // were up.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_FALSE(QDir(previewDir).exists());
    // Termination deletes the preview's files but keeps the preview record in the effects model.
    EXPECT_TRUE(probe(h).effects.preview()) << "the preview record itself stays";
    EXPECT_NE(h.playerState(), PlayerState::Playing);
}

TEST(Shell, QuittingWhileAJobRunsAsksBeforeCancellingIt)
{
    ViewerHarness h;
    // Sends a QCloseEvent straight to the window and reports whether the window accepted it.
    const auto closeWindow = [&] {
        QCloseEvent close;
        QCoreApplication::sendEvent(probe(h).window, &close);
        return close.isAccepted();
    };
    // With no job running, a close is accepted and Quit asks nothing.
    EXPECT_TRUE(closeWindow());
    h->runCommand(CommandId::Quit);
    EXPECT_TRUE(h.asked().alerts.isEmpty()) << "asked with no job running";

    const RunningJob job(probe(h).jobs);
    // The answer picks a button by index in the buttons list, so {1} is the second button.
    h.answerAlert({1}); // Don't Quit
    h->runCommand(CommandId::Quit);
    // Both the Quit command and the close event ask the same question, which gives the two
    // identical alerts checked below.
    EXPECT_FALSE(closeWindow());
    ASSERT_EQ(h.asked().alerts.size(), 2);
    EXPECT_EQ(h.asked().alerts[0].message, "Quit and cancel the running job?");
    EXPECT_EQ(h.asked().alerts[0].buttons, QStringList({"Quit", "Don’t Quit"}));
    EXPECT_EQ(h.asked().alerts[1].message, h.asked().alerts[0].message);
    EXPECT_FALSE(probe(h).jobs.current()->cancelled);

    // Agreed: the job is cancelled, and the close that quitting sends goes through.
    h.answerAlert({0});
    // With answer 0, this close asks a third time and cancels the job, yet is itself still
    // refused. The next close goes through without asking, which is why only three alerts exist in
    // all.
    EXPECT_FALSE(closeWindow());
    EXPECT_TRUE(probe(h).jobs.current()->cancelled);
    EXPECT_TRUE(closeWindow());
    EXPECT_EQ(h.asked().alerts.size(), 3);
}

TEST(Shell, OpeningAnotherFileEndsAShownPreview)
{
    OV_REQUIRE_MEDIA(media, generatedMedia());
    ViewerHarness h({"--open", media.video});
    QTemporaryDir scratch;
    const QString previewDir = scratch.path() + "/.ostrivan-preview";
    ASSERT_TRUE(QDir().mkpath(previewDir));
    // Only the preview's directory is created; its file is never written.
    probe(h).effects.replacePreview(PreviewShown{previewDir + "/preview.mp4", 0});
    // A speech result is set as well, so the test can check that opening a new file clears it too.
    probe(h).speech.setResult(SpeechResult{"1\r\n", {SpeechClip{0, 1000, "hello"}}});

    h->openMedia(media.audio);
    EXPECT_FALSE(probe(h).effects.preview());
    EXPECT_FALSE(QDir(previewDir).exists());
    EXPECT_FALSE(probe(h).speech.result());
    EXPECT_TRUE(probe(h).inspector->clips().isEmpty());
    EXPECT_EQ(probe(h).transport.media(), media.audio);
    // With media open, the draft prompt changes from the start-up text to the marking prompt.
    EXPECT_EQ(probe(h).inspector->draft->text(), QString("Mark the playhead, then write a note."));
}

TEST(Shell, WithoutAPlayerNothingPlaysAndTheSmokeTestTimesOut)
{
    OV_REQUIRE_MEDIA(media, generatedMedia());
    ViewerHarness h;
    ASSERT_TRUE(probe(h).player);
    // After this, the probe's player field is empty on every new probe, as the harness's
    // playerState also sees.
    probe(h).transport.setEngine(nullptr); // as when libVLC could not start
    std::vector<std::pair<QString, int>> verdicts;
    // Replaces the smoke check's end handler so that each verdict line and status is recorded
    // here.
    probe(h).smoke.end = [&](const QString &line, int status) { verdicts.emplace_back(line, status); };
    // Setting the url makes the smoke check watch for this file.
    probe(h).smoke.url = media.video;
    h->openMedia(media.video);
    EXPECT_FALSE(probe(h).transport.media());
    EXPECT_EQ(probe(h).filename->text(), QString("No file open"));
    // Play and seek are tried without a player; the checks below confirm they change nothing
    // shown.
    probe(h).toggle->click();
    h->seekToTime(1000);
    // 12000 ms leaves room past the 35 ticks of about 200 ms each (7000 ms) that the smoke check
    // counts before timing out.
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return !verdicts.empty(); }, 12000));
    EXPECT_EQ(probe(h).smoke.ticks, 35);
    EXPECT_EQ(probe(h).smoke.frames, 0);
    EXPECT_EQ(verdicts.front(), std::make_pair(QString("LibVLC video playback timed out"), 1));
    EXPECT_FALSE(probe(h).toggle->isEnabled());
    EXPECT_FALSE(probe(h).seek->isEnabled());
    EXPECT_EQ(probe(h).elapsed->text(), QString("0:00 / 0:00"));
    // Clears the url before the harness terminates, so the smoke check is left with no file.
    probe(h).smoke.url.reset();
}

TEST(Shell, SmokeVerdictComesAfterThreeTicksWithVideo)
{
    OV_REQUIRE_MEDIA(media, generatedMedia());
    std::vector<std::pair<QString, int>> verdicts;
    ViewerHarness h;
    probe(h).smoke.end = [&](const QString &line, int status) { verdicts.emplace_back(line, status); };
    probe(h).smoke.url = media.video;
    h->openMedia(media.video);
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return !verdicts.empty(); }, 10000));
    EXPECT_EQ(verdicts.front(), std::make_pair(QString("LibVLC video playback passed"), 0));
    // Three frames seen give the pass, well before the 35-tick limit.
    EXPECT_EQ(probe(h).smoke.frames, 3);
    EXPECT_LT(probe(h).smoke.ticks, 35);
    // The player is not playing after the verdict.
    EXPECT_NE(h.playerState(), PlayerState::Playing) << "the smoke test stops the player";
    probe(h).smoke.url.reset();
}

// Every save panel goes through the same writer: beside the media until the reviewer saves elsewhere, then
// there for as long as that folder exists.
TEST_F(OpenVideo, SavePanelsOpenBesideTheMediaThenWhereTheReviewerSavedLast)
{
    // One note is shown so that the export has something to write.
    showNotes({{QUuid::createUuid(), 1000, "a"}});
    const QString elsewhere = temp.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // Each row gives the save panel's answer and the folder that panel must open in. A row's
    // answer only affects later panels.
    const struct {
        std::optional<QString> answer;
        QString opensIn;
    } steps[] = {
        {std::nullopt, temp.path()},         // cancelled: nothing to remember
        {elsewhere + "/a.txt", temp.path()}, // the first save starts beside the media
        {std::nullopt, elsewhere},           // the next where that one went
    };
    for (const auto &step : steps) {
        h->answerSave(step.answer);
        // The same export choice, index 2, is used on every step, so only the remembered folder
        // varies.
        panel().exportNotes->setCurrentIndex(2);
        v().exportNotes();
        ASSERT_FALSE(h->asked().savePanels.isEmpty());
        EXPECT_EQ(h->asked().savePanels.last().directory, step.opensIn);
    }
    // Once the remembered folder is gone, panels fall back to the folder beside the media.
    ASSERT_TRUE(QDir(elsewhere).removeRecursively());
    panel().exportNotes->setCurrentIndex(2);
    v().exportNotes();
    EXPECT_EQ(h->asked().savePanels.last().directory, temp.path()) << "a folder since removed";
}

// Reopening a file holds the frame the reviewer left it on, paused, unless that was near the end; the volume
// stays as the reviewer set it.
TEST_F(ViewerTest, ReopeningResumesWhereTheReviewerLeftIt)
{
    ASSERT_NO_FATAL_FAILURE(openCopy(clips.colours, "colours.mp4")); // 6 s
    const Transport &transport = probe(*h).transport;
    v().seekToTime(600);
    // The seek is accepted within 50 ms of 600, because the held frame's time can differ slightly
    // from the request.
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return transport.heldTime() && std::abs(*transport.heldTime() - 600) < 50; }));
    const qint64 left = *transport.heldTime();
    // Volume 40 is set here, then checked on the next file and again on the reopened one.
    probe(*h).volume->setValue(40);
    ViewerHarness::runTicks(2); // settled, as openPaused leaves it

    // Opening another file is what records the colours clip's resume point.
    ASSERT_NO_FATAL_FAILURE(h->openPlaying(clips.audio, ViewerHarness::Picture::none));
    EXPECT_TRUE(ViewerHarness::waitFor([&] { return probe(*h).player->volume() == 40; }, 2000))
        << "the next file plays at " << probe(*h).player->volume();
    // `media` is the fixture's copy of the colours clip, reopened directly.
    v().openMedia(media);
    EXPECT_TRUE(ViewerHarness::waitFor([&] {
        // Resuming must hold exactly the time the clip was left on, and stay paused.
        return h->playerState() == PlayerState::Paused && transport.heldTime() == left;
    })) << "held " << transport.heldTime().value_or(-1);
    EXPECT_EQ(probe(*h).volume->value(), 40);

    // Left 3 s before the end: it plays from the start.
    v().seekToTime(3000);
    // 2950 allows the held frame to fall just short of the 3000 requested.
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return transport.heldTime() && *transport.heldTime() >= 2950; }));
    ViewerHarness::runTicks(2);
    ASSERT_NO_FATAL_FAILURE(h->openPlaying(clips.audio, ViewerHarness::Picture::none));
    ASSERT_NO_FATAL_FAILURE(h->openPlaying(media));
    // Under 2000 ms shows that playback started from the start rather than from near 3000, even
    // though some playing time has passed.
    EXPECT_LT(h->playerTime(), 2000);
}
