#pragma once

#include <QImage>
#include <QWidget>
#include <atomic>
#include <mutex>
#include <vector>

// The view libVLC draws into. On X11 libVLC gets the widget's native window; on any other Qt platform
// (offscreen, native Wayland) libVLC must not be handed a window, so frames come through its video
// callbacks and are painted here.
class VideoSurface : public QWidget {
    Q_OBJECT

public:
    explicit VideoSurface(QWidget *parent = nullptr);

    // True when libVLC draws straight into this widget's X11 window.
    static bool drawsNatively();

    // Drops the last frame delivered through the callbacks.
    void clearFrame();

    // The last frame delivered through the callbacks (empty on X11 or before the first frame).
    QImage lastFrame() const;

    // A picture of our own in place of the player's (while paused); an empty image gives the player's back.
    void showStill(const QImage &picture);
    const QImage &still() const { return stillPicture; }

    // The player's frame callbacks (used off X11); `opaque` is the surface.
    static unsigned setFormat(void **opaque, char *chroma, unsigned *width, unsigned *height, unsigned *pitches,
                              unsigned *lines);
    static void cleanupFormat(void *opaque);
    static void *lockFrame(void *opaque, void **planes);
    static void displayFrame(void *opaque, void *picture);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:

    // Written by libVLC's output thread, read by the main thread.
    mutable std::mutex frameLock;
    std::vector<uchar> buffer;
    unsigned frameWidth = 0;
    unsigned frameHeight = 0;
    QImage frame;
    std::atomic<bool> repaintPosted{false};
    QImage stillPicture;
    QWidget *stillView = nullptr; // on X11: a window of ours stacked over the player's
};
