#include "shell/Viewer.h"

#include "common/Clock.h"
#include "common/FrameClock.h"
#include "inspector/ReviewPanel.h"
#include "shell/MainWindow.h"
#include "shell/NoteSlider.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <cmath>

// The refresh tick: moves the playhead on screen while playing (the engine reports its other changes itself),
// and counts the unattended playback check's ticks.
void Viewer::refresh()
{
    if (transport.state() == PlayerState::Playing) {
        transport.poll();
        // libVLC drops a volume set while no sound plays (a file without any, between files): once sound
        // plays again, it gets the slider's.
        const PlaybackEngine *engine = transport.engine();
        if (engine && engine->volume() >= 0 && engine->volume() != window->volume->value())
            transport.setVolume(window->volume->value());
    }
    if (transport.engine() && transport.media())
        smoke.sawTick(transport.state() == PlayerState::Playing && transport.playerTime() >= 101
                      && transport.hasVideoNow());
    checkSmokeVerdict();
}

void Viewer::showTransport()
{
    if (!transport.engine() || !transport.media()) {
        showIdleTransport();
        return;
    }
    const PlayerState state = transport.state();
    const qint64 time = transport.playerTime();
    const qint64 length = transport.length();

    QPushButton *toggle = window->toggle;
    toggle->setEnabled(state != PlayerState::Opening && state != PlayerState::Buffering);
    const QString title = state == PlayerState::Playing ? QStringLiteral("Pause") : QStringLiteral("Play");
    toggle->setText(title);
    toggle->setAccessibleName(title);

    QSlider *seek = window->seek;
    seek->setEnabled(transport.isSeekable() && state != PlayerState::Ended);
    if (QGuiApplication::mouseButtons() == Qt::NoButton && !seek->isSliderDown()) {
        const double position = state == PlayerState::Ended ? 1.0 : std::max(0.0, transport.position());
        seek->setValue(int(std::lround(std::min(position, 1.0) * seekRange)));
    }

    const qint64 shown = state == PlayerState::Ended ? length : time;
    window->elapsed->setText(formatClock(shown) + QStringLiteral(" / ") + formatClock(length));
    if (state == PlayerState::Playing || state == PlayerState::Paused) {
        window->empty->setText(QStringLiteral("Audio playback"));
        window->empty->setVisible(!transport.hasVideoNow());
    }

    // While playing, libVLC's time trails the picture by up to a few hundred milliseconds; the timecode
    // runs on from its last move instead, so it names about the frame on screen.
    window->timecode->setText(transportTimecode(transport.labelTime(),
                                                transport.mediaHasVideo() ? transport.frameTimes() : std::nullopt,
                                                transport.sourceTimecode()));
    QList<SliderMark> marks;
    if (length > 0 && !transport.showingPreview())
        for (const ReviewNote &note : notes.notes()) {
            const auto at = [&](qint64 t) { return std::clamp(double(t) / double(length), 0.0, 1.0); };
            marks.append({at(note.time), note.text, note.end ? std::optional(at(*note.end)) : std::nullopt});
        }
    window->seek->setMarks(marks);
    window->seek->setValueText(formatClock(shown) + QStringLiteral(" of ") + formatClock(length));
}

void Viewer::showIdleTransport()
{
    window->toggle->setEnabled(false);
    window->seek->setEnabled(false);
    window->seek->setValue(0);
    window->elapsed->setText(QStringLiteral("0:00 / 0:00"));
    window->timecode->setText(QStringLiteral("00:00:00:00"));
    window->seek->setMarks({});
    window->seek->setValueText(QStringLiteral("0:00 of 0:00"));
}
