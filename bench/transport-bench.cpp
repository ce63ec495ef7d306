// Frame-accurate transport figures, printed (never asserted); bench/transport-bench.sh runs it under Xvfb:
//   1. over 20 marks on a 25 fps and a 60 fps clip, the largest difference in frames between the marked time
//      and the frame on screen;
//   2. latency from a frame-step key press to the new frame on screen (median and worst of 50), and how often
//      the timecode label named another frame than the one on screen;
//   3. latency from "Jump" to the note's frame on screen (median and worst of 20);
//   4. the memory the decoded frames around the playhead take, and at the end the run's peak memory.
// The clips: 30 s at 25 and 60 fps with key frames 12 apart, 60 s of 1440x1080 at 25 fps as encoders write
// by default (key frames up to 250 apart, B-frames) in MP4, and 16 s of 3840x2160 HEVC at 25 fps, likewise.
#include "FrameReader.h"
#include "ViewerHarness.h"
#include "support/TestSupport.h"

#include "inspector/ReviewPanel.h"
#include "shell/DarkAppearance.h"
#include "common/FrameClock.h"
#include "playback/VideoSurface.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

// Milliseconds until the surface shows `frame`; -1 after 10 s.
double untilShown(ViewerHarness &h, int frame, const QElapsedTimer &since, QSize shape)
{
    while (since.elapsed() < 10000) {
        if (numberedclip::shownFrame(probe(h).surface, shape) == frame)
            return double(since.nsecsElapsed()) / 1e6;
        QTest::qWait(2);
    }
    return -1;
}

void printFigures(const char *what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const bool missed = !ms.empty() && ms.front() < 0;
    std::printf("%-44s median %6.1f ms, worst %6.1f ms (of %zu)%s\n", what, ms[ms.size() / 2], ms.back(), ms.size(),
                missed ? ", some never showed" : "");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    applyDarkAppearance();
    QTemporaryDir dir;
    QRandomGenerator random(12);
    struct Clip {
        int fps;
        QString name;
        QString file;
        QStringList arguments; // FFmpeg's, before the output path
        int seconds;
        QSize shape = {numberedclip::width, numberedclip::height}; // the picture's, when scaled to another shape
    };
    const Clip clips[] = {
        {25, "25 fps", "25.mkv", numberedclip::recipe(25, 30), 30},
        {60, "60 fps", "60.mkv", numberedclip::recipe(60, 30), 30},
        {25, "1080p long-GOP MP4", "1080p.mp4",
         numberedclip::recipe(25, 60) + QStringList{"-vf", "scale=1440:1080:flags=neighbor", "-g", "250", "-bf", "3"}, 60},
        // The encoder's own key frame spacing (250) and B-frames.
        {25, "4K HEVC MP4", "2160p.mp4",
         numberedclip::source("25", 16)
             + QStringList{"-vf", "scale=3840:2160:flags=neighbor", "-pix_fmt", "yuv420p", "-c:v", "libx265", "-preset",
                           "ultrafast", "-x265-params", "log-level=error", "-tag:v", "hvc1"},
         16, {3840, 2160}},
    };
    for (const Clip &c : clips) {
        const int fps = c.fps;
        const EditRate rate{fps, 1};
        const QString clip = dir.filePath(c.file);
        if (!testsupport::ffmpeg(c.arguments + QStringList{clip})) {
            std::fprintf(stderr, "FFmpeg could not make the %s clip\n", qPrintable(c.name));
            return 1;
        }
        const QByteArray label = c.name.toUtf8();
        ViewerHarness h;
        probe(h).window->move(0, 0);
        h->openMedia(clip);
        const auto shownFrame = [&] { return numberedclip::shownFrame(probe(h).surface, c.shape); };
        if (!ViewerHarness::waitFor([&] { return h.playerState() == PlayerState::Playing && probe(h).transport.frameRate(); })) {
            std::fprintf(stderr, "the clip did not play\n");
            return 1;
        }
        qint64 worstMark = 0;
        std::vector<int> settleMoves; // frames the picture moved from the pause to the held frame
        int unread = 0;
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(250 + int(random.bounded(600)));
            h->markTime();
            // The picture as the pause first leaves it, before the frame is held.
            ViewerHarness::waitFor([&] { return h.playerState() == PlayerState::Paused; }, 3000);
            QTest::qWait(60);
            const int paused = shownFrame();
            ViewerHarness::waitFor([&] { return !probe(h).transport.markPending(); }, 4000);
            // The held frame on screen, once it has arrived (or what shows after 1.5 s).
            const int marked = int(frameShowingAt(probe(h).notes.draft()->time, rate));
            int shown = -1;
            ViewerHarness::waitFor([&] { return (shown = shownFrame()) == marked; }, 1500);
            if (shown < 0 || paused < 0) {
                ++unread;
            } else {
                worstMark = std::max(worstMark, std::abs(frameShowingAt(probe(h).notes.draft()->time, rate) - shown));
                settleMoves.push_back(paused - shown);
            }
            h->togglePlay();
            ViewerHarness::waitFor([&] { return h.playerState() == PlayerState::Playing; }, 3000);
        }
        std::printf("%s: largest mark-to-screen difference over 20 marks: %lld frames%s\n", label.constData(),
                    static_cast<long long>(worstMark), unread ? " (some pictures unreadable)" : "");
        std::sort(settleMoves.begin(), settleMoves.end());
        if (!settleMoves.empty())
            std::printf("%s: frames between the picture at the pause and the held frame: min %d, median %d, max %d\n",
                        label.constData(), settleMoves.front(), settleMoves[settleMoves.size() / 2], settleMoves.back());

        // Frame steps by key, from a held frame.
        h->seekToTime(frameTimeMs(300, rate));
        // Held, not merely passing by: a jump from playing shows its frame only after the pause settles.
        ViewerHarness::waitFor([&] {
            return probe(h).transport.heldTime() == frameTimeMs(300, rate) && shownFrame() == 300;
        }, 10000);
        std::vector<double> steps;
        int frame = 300;
        int labelOff = 0;
        for (int i = 0; i < 50; ++i) {
            const bool forward = i % 4 != 3;
            frame += forward ? 1 : -1;
            probe(h).toggle->setFocus();
            QElapsedTimer since;
            since.start();
            QTest::keyClick(probe(h).toggle, forward ? Qt::Key_Right : Qt::Key_Left);
            steps.push_back(untilShown(h, frame, since, c.shape));
            // Read at the same moment as the picture.
            if (!probe(h).timecode->text().endsWith(QString("#%1").arg(frame)))
                ++labelOff;
            // With OSTRIVAN_BENCH_SHOTS=DIR, the window after each of the first steps, as the screen shows it.
            if (const QString shots = qEnvironmentVariable("OSTRIVAN_BENCH_SHOTS"); !shots.isEmpty() && i < 8)
                QGuiApplication::primaryScreen()
                    ->grabWindow(probe(h).window->winId())
                    .save(QString("%1/%2 step %3 #%4.png").arg(shots, c.name).arg(i + 1).arg(frame));
        }
        printFigures(qPrintable(c.name + ": frame-step key to frame on screen"), steps);
        std::printf("%s: steps whose label named another frame than the picture: %d of 50\n", label.constData(), labelOff);

        // Jumps to notes spread over the clip, alternating from playing and from paused.
        ReviewNotes notes;
        for (int i = 0; i < 20; ++i)
            notes.append({QUuid::createUuid(), frameTimeMs(int(random.bounded(fps * std::min(28, c.seconds - 2))), rate), "note"});
        sortNotes(notes);
        probe(h).notes.setNotes(notes);
        std::vector<double> jumps;
        for (int i = 0; i < 20; ++i) {
            if (i % 2 == 0) {
                h->togglePlay();
                ViewerHarness::waitFor([&] { return h.playerState() == PlayerState::Playing; }, 3000);
                QTest::qWait(300);
            }
            probe(h).inspector->notesTable->selectRow(i);
            QElapsedTimer since;
            since.start();
            h->jumpToNote();
            jumps.push_back(untilShown(h, int(frameShowingAt(notes[i].time, rate)), since, c.shape));
            if (jumps.back() < 0)
                std::printf("  jump %d to frame %lld (from %s) showed frame %d, held %lld\n", i,
                            static_cast<long long>(frameShowingAt(notes[i].time, rate)), i % 2 == 0 ? "playing" : "paused",
                            shownFrame(),
                            static_cast<long long>(probe(h).transport.heldTime() ? frameShowingAt(*probe(h).transport.heldTime(), rate) : -1));
        }
        printFigures(qPrintable(c.name + ": Jump to note's frame on screen"), jumps);
        // 20 loops of a one-second range: the frame each loop lands on against its in frame, frames past the out
        // point, and the gap: from the out frame's picture to the in frame's, less one frame (below zero when the
        // out frame was cut short).
        {
            const qint64 in = fps * 4, out = fps * 5 - 1;
            probe(h).transport.setLoop(Transport::LoopRange{frameTimeMs(in, rate), frameTimeMs(out, rate)});
            int loops = 0, last = -1;
            qint64 worstLanding = 0, pastOut = 0;
            std::vector<double> gaps;
            QElapsedTimer clock, sinceOut;
            clock.start();
            while (loops < 21 && clock.elapsed() < 60000) {
                const int frame = shownFrame();
                if (frame < 0) {
                    QTest::qWait(2);
                    continue;
                }
                if (loops > 0) // from the first landing on
                    pastOut = std::max<qint64>(pastOut, frame - out);
                if (frame >= out && last < out)
                    sinceOut.start();
                if (last >= 0 && frame < last) {
                    if (loops++ > 0) { // the first is the jump into the range
                        worstLanding = std::max<qint64>(worstLanding, std::abs(frame - in));
                        if (sinceOut.isValid())
                            gaps.push_back(double(sinceOut.nsecsElapsed()) / 1e6 - 1000.0 / fps);
                    }
                }
                last = frame;
                QTest::qWait(2);
            }
            probe(h).transport.setLoop(std::nullopt);
            std::printf("%s: loops: worst landing %lld frames from the in frame, at most %lld frames past the out frame (of %d loops)\n",
                        label.constData(), static_cast<long long>(worstLanding), static_cast<long long>(std::max<qint64>(pastOut, 0)),
                        std::max(loops - 1, 0));
            printFigures(qPrintable(c.name + ": gap at the loop point (past one frame)"), gaps);
        }
        std::printf("%s: decoded frames kept around the playhead: %.1f MB\n", label.constData(),
                    double(probe(h).transport.cachedPictureBytes()) / (1 << 20));
    }
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        std::printf("peak memory of the whole run: %.0f MB\n", double(usage.ru_maxrss) / 1024);
    return 0;
}
