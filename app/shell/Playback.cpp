/*
 * Seeking from the position slider and from a typed time. Go to Time prefills a prompt with the
 * current time. Its callback then parses the answer against the media's frame times, length and
 * source timecode, and seeks there.
 */
#include "shell/Viewer.h"

#include "common/FrameClock.h"
#include "common/TimeForms.h"
#include "shell/MainWindow.h"
#include "shell/NoteSlider.h"
#include "shell/PlaybackMessages.h"

#include <QPointer>

void Viewer::seekToPosition()
{
    // The handle's position, not the value: on release the value catches up only after this runs.
    transport.seekToPosition(double(window->seek->sliderPosition()) / double(seekRange));
}

void Viewer::goToTime()
{
    if (!transport.engine() || !transport.media() || !launched)
        return;
    const std::optional<EditRate> rate = transport.frameRate();
    // Clamped so that a negative time is shown as 0.
    const qint64 now = std::max<qint64>(transport.availableTime(), 0);
    TextRequest request;
    request.title = QStringLiteral("Go to Time");
    request.label = rate ? QStringLiteral("Timecode (HH:MM:SS:FF), frame number (#120) or seconds (75.5):")
                         : QStringLiteral("Time (M:SS.mmm) or seconds (75.5):");
    request.text = rate ? frameLabel(frameShowingAt(now, *rate), *rate, transport.sourceTimecode()) : formatNoteTime(now);
    QPointer<Viewer> self(this);
    const QString media = *transport.media();
    // The answer arrives later. The guarded pointer and the captured media location drop it if the
    // viewer is gone or other media was opened meanwhile.
    dialogs().askText(dialogParent(), request, [self, media](std::optional<QString> answer) {
        if (!answer || !self || self->transport.media() != media)
            return;
        const std::optional<FrameTimes> frames = self->transport.frameTimes();
        const auto target = parseGoToTime(*answer, frames, self->transport.length(), self->transport.sourceTimecode());
        if (!target) {
            // The message's examples depend on whether frame times are known.
            self->setStatus(frames ? timecodeNotUnderstoodMessage : timeNotUnderstoodMessage);
            return;
        }
        self->seekToTime(*target);
    });
}
