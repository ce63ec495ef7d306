// The Playback menu and its keys sent as real key events, volume and mute, the slider's note ticks and
// its spoken value, and the window title.
#include "FrameReader.h"
#include "ViewerHarness.h"

#include "common/FrameClock.h"
#include "playback/VideoSurface.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

namespace {

// Returns the index of the frame the transport holds, or -1 while it holds no time. It also
// dereferences the frame rate, so it suits only clips with video; at 25 fps a held 5960 ms gives
// frame 149.
qint64 heldFrame(ViewerHarness &h)
{
    return probe(h).transport.heldTime() ? frameShowingAt(*probe(h).transport.heldTime(), *probe(h).transport.frameRate()) : -1;
}

} // namespace

// Sends real key presses to different focused widgets. Playback keys must act from a button, while
// the note field and the notes table keep the keys they use themselves.
TEST(Transport, KeysWorkWhereverFocusIsButFieldsAndTablesKeepTheirs)
{
    OV_REQUIRE_MEDIA(media, generatedMedia());
    ViewerHarness h;
    probe(h).window->activateWindow();
    ASSERT_NO_FATAL_FAILURE(h.openPaused(media.colours)); // 6 s
    ReviewPanel *panel = probe(h).inspector;
    // Three notes give the table rows to move between with Up and Down; the checks do not use
    // their times.
    probe(h).notes.setNotes({{QUuid::createUuid(), 400, "one"}, {QUuid::createUuid(), 800, "two"}, {QUuid::createUuid(), 1200, "three"}});
    // Frame steps below are counted from this frame, so the test need not know where opening left
    // the picture.
    const qint64 start = heldFrame(h);
    h->markTime(); // the note field takes typing only with a draft open

    // One step of the script: the widget to focus, the key and modifiers, a condition polled until
    // it holds, and a label for the failure message.
    struct Press {
        QWidget *focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<bool()> expected;
        const char *what;
    };
    // The presses run in order, and each check relies on the state the earlier ones left. Frames
    // go start+1, start+2, start+1, start; volume goes 85, 90, 85; speed goes 1.25, 1.0, 0.75,
    // 1.0. The note text grows to " k", its cursor moves to 1, and a later L is typed there to
    // give " lk". On the 6 s clip at 40 ms a frame, End lands on 5960 (frame 149), Shift+Left on
    // 960 and Shift+Right back on 5960.
    const Press presses[] = {
        {probe(h).toggle, Qt::Key_Right, Qt::NoModifier, [&] { return heldFrame(h) == start + 1; }, "Right steps on"},
        {probe(h).toggle, Qt::Key_Period, Qt::NoModifier, [&] { return heldFrame(h) == start + 2; }, ". steps on"},
        {probe(h).toggle, Qt::Key_Comma, Qt::NoModifier, [&] { return heldFrame(h) == start + 1; }, ", steps back"},
        {panel->notesTable, Qt::Key_Left, Qt::NoModifier, [&] { return heldFrame(h) == start; }, "Left steps back from the table"},
        {panel->notesTable, Qt::Key_Down, Qt::NoModifier, [&] { return ReviewPanel::selectedRow(panel->notesTable) == 1; }, "the table keeps Down"},
        {panel->notesTable, Qt::Key_Up, Qt::NoModifier, [&] { return ReviewPanel::selectedRow(panel->notesTable) == 0 && probe(h).volume->value() == 85; }, "the table keeps Up"},
        {probe(h).toggle, Qt::Key_Up, Qt::NoModifier, [&] { return probe(h).volume->value() == 90; }, "Up raises the volume"},
        {probe(h).toggle, Qt::Key_Down, Qt::NoModifier, [&] { return probe(h).volume->value() == 85; }, "Down lowers it"},
        {probe(h).toggle, Qt::Key_M, Qt::NoModifier, [&] { return probe(h).mute->isChecked() && probe(h).badge->isVisible() && probe(h).badge->text() == "Muted"; }, "M mutes"},
        {probe(h).toggle, Qt::Key_M, Qt::NoModifier, [&] { return !probe(h).mute->isChecked() && !probe(h).badge->isVisible(); }, "M unmutes"},
        {probe(h).toggle, Qt::Key_BracketRight, Qt::NoModifier, [&] { return probe(h).transport.speed() == 1.25 && probe(h).badge->text() == "1.25×"; }, "] speeds up"},
        {probe(h).toggle, Qt::Key_BracketLeft, Qt::NoModifier, [&] { return probe(h).transport.speed() == 1.0; }, "[ slows down"},
        {probe(h).toggle, Qt::Key_BracketLeft, Qt::NoModifier, [&] { return probe(h).transport.speed() == 0.75 && probe(h).badge->text() == "0.75×"; }, "[ again"},
        {probe(h).toggle, Qt::Key_Equal, Qt::NoModifier, [&] { return probe(h).transport.speed() == 1.0 && !probe(h).badge->isVisible(); }, "= back to 1x"},
        {panel->note, Qt::Key_Space, Qt::NoModifier, [&] { return panel->note->text() == " " && h.playerState() == PlayerState::Paused; }, "the note field types a space"},
        {panel->note, Qt::Key_K, Qt::NoModifier, [&] { return panel->note->text() == " k"; }, "and a k"},
        {panel->note, Qt::Key_Left, Qt::NoModifier, [&] { return panel->note->textCursor().position() == 1 && heldFrame(h) == start; }, "and moves its cursor"},
        {probe(h).toggle, Qt::Key_End, Qt::NoModifier, [&] { return probe(h).transport.availableTime() == 5960; }, "End shows the last frame"},
        {probe(h).toggle, Qt::Key_Right, Qt::NoModifier, [&] { return heldFrame(h) == 149 && h.playerState() == PlayerState::Paused && probe(h).seek->isEnabled(); }, "Right at the last frame stays, paused"},
        {probe(h).toggle, Qt::Key_Left, Qt::NoModifier, [&] { return heldFrame(h) == 148; }, "Left steps back from it"},
        {probe(h).toggle, Qt::Key_End, Qt::NoModifier, [&] { return probe(h).transport.availableTime() == 5960; }, "End again"},
        {probe(h).toggle, Qt::Key_Left, Qt::ShiftModifier, [&] { return probe(h).transport.availableTime() == 960; }, "Shift+Left goes back 5 s"},
        {probe(h).toggle, Qt::Key_Right, Qt::ShiftModifier, [&] { return probe(h).transport.availableTime() == 5960; }, "Shift+Right goes on 5 s"},
        {probe(h).toggle, Qt::Key_J, Qt::NoModifier, [&] { return probe(h).transport.availableTime() == 960; }, "J goes back 5 s"},
        {probe(h).toggle, Qt::Key_Home, Qt::NoModifier, [&] { return probe(h).transport.availableTime() == 0; }, "Home goes to the start"},
        {probe(h).toggle, Qt::Key_Space, Qt::NoModifier, [&] { return h.playerState() == PlayerState::Playing; }, "Space plays"},
        {probe(h).toggle, Qt::Key_K, Qt::NoModifier, [&] { return h.playerState() == PlayerState::Paused; }, "K pauses"},
        {probe(h).toggle, Qt::Key_L, Qt::NoModifier, [&] { return h.playerState() == PlayerState::Playing && probe(h).transport.speed() == 1.0; }, "L plays at 1x"},
        {probe(h).toggle, Qt::Key_L, Qt::NoModifier, [&] { return probe(h).transport.speed() == 1.5 && probe(h).player->rate() == 1.5; }, "L again goes faster"},
        {panel->note, Qt::Key_L, Qt::NoModifier, [&] { return panel->note->text() == " lk" && probe(h).transport.speed() == 1.5; }, "the note field types L"},
        {probe(h).toggle, Qt::Key_F, Qt::NoModifier, [&] { return probe(h).window->isFullScreen() && !panel->isVisible(); }, "F goes full screen"},
        {probe(h).toggle, Qt::Key_Escape, Qt::NoModifier, [&] { return !probe(h).window->isFullScreen() && panel->isVisible(); }, "Escape leaves it"},
    };
    // Focus is set before each click so the key is routed as it would be for that widget. A
    // failure prints the time, player state and note text to show where the sequence went wrong.
    for (const Press &press : presses) {
        press.focus->setFocus();
        QTest::keyClick(press.focus, press.key, press.modifiers);
        EXPECT_TRUE(ViewerHarness::waitFor(press.expected, 3000))
            << press.what << ": time " << probe(h).transport.availableTime() << ", state " << int(h.playerState()) << ", note \""
            << panel->note->text().toStdString() << "\"";
    }

    // A held key repeats frame steps, never play/pause.
    h->seekToTime(0);
    // Starts the repeat check paused on frame 0, so three steps must give exactly frame 3.
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return h.playerState() == PlayerState::Paused && heldFrame(h) == 0; }));
    probe(h).toggle->setFocus();
    for (int i = 0; i < 3; ++i) {
        // The last constructor argument marks the event as auto-repeat, as a held key sends.
        // sendEvent delivers it at once, without going through QTest.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(probe(h).toggle, &repeat);
    }
    EXPECT_EQ(heldFrame(h), 3);
    // A repeated Space must be ignored. Two ticks give the viewer time to react before the state
    // is read, so a wrong toggle would show as Playing.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(probe(h).toggle, &held);
    ViewerHarness::runTicks(2);
    EXPECT_EQ(h.playerState(), PlayerState::Paused);
}

// Drives Ctrl+G through the fake dialogs with a prepared answer. It then checks where the
// transport lands and whether the status line reports a refusal.
TEST(Transport, GoToTimeAsksThroughTheDialogsAndRefusesJunk)
{
    OV_REQUIRE_MEDIA(media, generatedMedia());
    ViewerHarness h;
    ASSERT_NO_FATAL_FAILURE(h.openPaused(media.video));
    const struct {
        const char *answer;
        std::optional<qint64> time;
    } cases[] = {{"00:00:01:05", 1200}, {"#30", 1200}, {"2.5", 2480}, {"9:00", std::nullopt}, {"tomorrow", std::nullopt}};
    for (const auto &c : cases) {
        // Each case starts from 0, so a refused answer leaves the time at 0, which is what
        // value_or(0) expects.
        h->seekToTime(0);
        h.answerText(QString(c.answer));
        // The status is cleared first so the emptiness check reflects only this answer: empty
        // after a good time, filled after a refusal.
        h->setStatus({});
        probe(h).toggle->setFocus();
        QTest::keyClick(probe(h).toggle, Qt::Key_G, Qt::ControlModifier);
        // The fake dialogs record every prompt, which proves the key opened the Go to Time prompt.
        ASSERT_FALSE(h.asked().textPrompts.isEmpty());
        EXPECT_EQ(h.asked().textPrompts.last().title, "Go to Time");
        ViewerHarness::runTicks(2);
        EXPECT_EQ(probe(h).transport.availableTime(), c.time.value_or(0)) << c.answer;
        EXPECT_EQ(probe(h).inspector->status->text().isEmpty(), c.time.has_value()) << c.answer;
    }
}

// Clips whose container carries a start timecode are labelled and addressed by it, including a
// drop-frame clip written with a semicolon.
TEST(Transport, TheFilesOwnTimecodeNamesItsFrames)
{
    struct Case {
        const char *clip;
        const char *go;     // typed into "Go to Time…"
        qint64 time;        // where it lands
        const char *label;  // the timecode label there
    };
    // At 25 fps, frame 10 starts at 400 ms and frame 5 at 200 ms; the drop-frame case lands on
    // frame 1 at 33 ms.
    const Case cases[] = {
        {"facts/timecode.mov", "01:00:00:10", 400, "01:00:00:10 · #10"},
        {"facts/drop.mov", "00:59:59;29", 33, "00:59:59;29 · #1"},
        {"facts/plain.mkv", "00:00:00:05", 200, "00:00:00:05 · #5"},
    };
    for (const Case &c : cases) {
        OV_REQUIRE_MEDIA(clip, testsupport::testMedia(c.clip));
        ViewerHarness h;
        ASSERT_NO_FATAL_FAILURE(h.openPaused(clip));
        h.answerText(QString(c.go));
        h->goToTime();
        ASSERT_TRUE(ViewerHarness::waitFor([&] { return probe(h).transport.heldTime() == c.time; }, 3000)) << c.clip;
        // The label changes with the picture, which our own decoder paints.
        EXPECT_TRUE(ViewerHarness::waitFor([&] { return probe(h).timecode->text() == c.label; }, 3000))
            << c.clip << ": " << probe(h).timecode->text().toStdString();
        // The still and the picture time come from the viewer's own decoder, so they show the
        // frame actually painted at the target.
        EXPECT_FALSE(probe(h).surface->still().isNull()) << c.clip;
        EXPECT_EQ(probe(h).transport.pictureTime(), c.time) << c.clip;
        // The prompt offers the label of the frame on screen.
        h->goToTime();
        // Only the part of the label before the first space is offered as the default answer, for
        // instance 01:00:00:10.
        EXPECT_EQ(h.asked().textPrompts.last().text, QString(c.label).section(' ', 0, 0)) << c.clip;
    }
}

// While the slider is held down, only the preview picture follows it; the player seeks once, on
// release.
TEST(Transport, DraggingTheSliderShowsFramesAndMovesThePlayerOnRelease)
{
    OV_REQUIRE_MEDIA(clip, testsupport::testMedia("frames/frames-bframes.mp4")); // 8 s at 25 fps
    ViewerHarness h;
    ASSERT_NO_FATAL_FAILURE(h.openPaused(clip));
    const auto heldBefore = probe(h).transport.heldTime();
    QSlider *slider = probe(h).seek;
    // Holding the slider down turns the position changes below into a drag rather than a
    // click-seek.
    slider->setSliderDown(true);
    for (const int value : {2500, 5000}) // a quarter, then half way: frames 50 and 100
        slider->setSliderPosition(value);
    // Frame 100 is read from the picture itself, proving that the last drag position, not the
    // first, reached the screen.
    EXPECT_TRUE(ViewerHarness::waitFor([&] { return numberedclip::frameIndex(probe(h).surface->still()) == 100; }, 5000));
    EXPECT_TRUE(probe(h).timecode->text().endsWith("#100")) << probe(h).timecode->text().toStdString();
    EXPECT_EQ(probe(h).transport.heldTime(), heldBefore) << "the player stays where it was while dragging";
    slider->setSliderDown(false);
    // On release the held time moves to frame 100 at 40 ms a frame, which is 4000 ms, and the
    // painted picture follows.
    EXPECT_TRUE(ViewerHarness::waitFor([&] { return probe(h).transport.heldTime() == 4000; }, 3000));
    EXPECT_TRUE(ViewerHarness::waitFor([&] { return probe(h).transport.pictureTime() == 4000; }, 3000));
    EXPECT_EQ(numberedclip::frameIndex(probe(h).surface->still()), 100);
}

// Covers the window title, volume and mute reaching the player, note ticks on the seek slider with
// their accessible text, and the millisecond timecode for sound without video.
TEST(Transport, SliderTicksShowNotesAndReadAsTime)
{
    OV_REQUIRE_MEDIA(media, generatedMedia());
    ViewerHarness h;
    probe(h).window->move(0, 0);
    EXPECT_EQ(probe(h).window->windowTitle(), "Ostrivan Media Viewer");
    ASSERT_NO_FATAL_FAILURE(h.openPaused(media.video));
    EXPECT_EQ(probe(h).window->windowTitle(), "video clip.mp4 — Ostrivan Media Viewer");
    // 85 is the starting volume, and the player must report the same value.
    EXPECT_EQ(probe(h).volume->value(), 85);
    EXPECT_EQ(probe(h).player->volume(), 85);
    // This clip has sound, so libVLC reports what the controls set.
    probe(h).volume->setValue(40);
    probe(h).mute->click();
    EXPECT_TRUE(ViewerHarness::waitFor([&] { return probe(h).player->volume() == 40 && probe(h).player->isMuted(); }, 2000));
    EXPECT_EQ(probe(h).mute->accessibleName(), "Unmute");
    probe(h).mute->click();
    EXPECT_TRUE(ViewerHarness::waitFor([&] { return !probe(h).player->isMuted(); }, 2000));
    // Notes at 1000 and 3000 ms on a clip that reads as 0:04 long put the first tick a quarter of
    // the way along.
    probe(h).notes.setNotes({{QUuid::createUuid(), 1000, "first look"}, {QUuid::createUuid(), 3000, "second look"}});
    h->seekToTime(2000);
    ViewerHarness::runTicks(2);
    NoteSlider *slider = probe(h).slider;
    ASSERT_EQ(slider->marks().size(), 2);
    EXPECT_EQ(slider->marks()[1].text, "second look");
    EXPECT_NEAR(slider->marks()[0].fraction, 0.25, 0.01);

    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(slider);
    ASSERT_NE(spoken, nullptr);
    // The spoken value is position and length in minutes and seconds, here 0:02 after the seek to
    // 2000 ms.
    EXPECT_EQ(spoken->text(QAccessible::Value), "0:02 of 0:04");
    EXPECT_EQ(spoken->text(QAccessible::Name), "Playback position");
    QAccessibleInterface *timecode = QAccessible::queryAccessibleInterface(probe(h).timecode);
    ASSERT_NE(timecode, nullptr);
    EXPECT_EQ(timecode->text(QAccessible::Name), "00:00:02:00 · #50");

    // A click on the second tick jumps to that note; a click beside the ticks seeks as before.
    const int x = slider->markX(slider->marks()[1].fraction);
    // A point two pixels right of a tick still hits it, while half way, where there is no note,
    // hits none.
    EXPECT_EQ(slider->markAt(x + 2), 1);
    EXPECT_EQ(slider->markAt(slider->markX(0.5)), -1);
    // Clicking the tick selects the note's row and moves both the transport and the player to the
    // note's 3000 ms.
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(x, slider->height() / 2));
    EXPECT_EQ(ReviewPanel::selectedRow(probe(h).inspector->notesTable), 1);
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return probe(h).transport.availableTime() == 3000 && h.playerTime() == 3000; }));

    // Opening a sound file starts it playing; with no frame rate, the label falls back to hours,
    // minutes, seconds and milliseconds.
    h->openMedia(media.audio);
    EXPECT_EQ(probe(h).window->windowTitle(), "tone.wav — Ostrivan Media Viewer");
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return h.playerState() == PlayerState::Playing; }));
    ViewerHarness::runTicks(2);
    EXPECT_FALSE(probe(h).transport.frameRate());
    EXPECT_TRUE(QRegularExpression("^00:00:0\\d\\.\\d{3}$").match(probe(h).timecode->text()).hasMatch())
        << probe(h).timecode->text().toStdString();
}
