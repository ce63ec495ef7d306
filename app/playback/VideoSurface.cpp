#include "playback/VideoSurface.h"
#include "common/Colours.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <cstring>

namespace {
// Frames larger than this are refused rather than allocated (a corrupt stream may claim any size).
constexpr unsigned maxSide = 8192;

// A picture fitted into `area` keeping its shape, centred, on the video box's colour.
void paintFitted(QPainter &painter, const QRect &area, const QImage &picture)
{
    painter.fillRect(area, colours::videoBox);
    if (picture.isNull())
        return;
    QRect target(QPoint(), picture.size().scaled(area.size(), Qt::KeepAspectRatio));
    target.moveCenter(area.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
}

// On X11 libVLC draws into a window of its own inside the surface's; a still must be a native window stacked
// above that one to be seen.
class StillView final : public QWidget {
public:
    StillView(VideoSurface *surface) : QWidget(surface), surface(surface)
    {
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_OpaquePaintEvent);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintFitted(painter, rect(), surface->still());
    }
    // Clicks on the still are clicks on the picture (a double click goes full screen).
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonDblClick || e->type() == QEvent::MouseButtonPress
            || e->type() == QEvent::MouseButtonRelease)
            return QCoreApplication::sendEvent(surface, e);
        return QWidget::event(e);
    }

private:
    VideoSurface *surface;
};
} // namespace

VideoSurface::VideoSurface(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Video"));
    if (drawsNatively())
        setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool VideoSurface::drawsNatively()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

void VideoSurface::clearFrame()
{
    {
        std::lock_guard guard(frameLock);
        frame = QImage();
    }
    update();
}

QImage VideoSurface::lastFrame() const
{
    std::lock_guard guard(frameLock);
    return frame;
}

void VideoSurface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFitted(painter, rect(), stillPicture.isNull() ? lastFrame() : stillPicture);
}

void VideoSurface::resizeEvent(QResizeEvent *)
{
    if (stillView)
        stillView->setGeometry(rect());
}

void VideoSurface::showStill(const QImage &picture)
{
    stillPicture = picture;
    if (!drawsNatively()) {
        update();
        return;
    }
    if (!stillView)
        stillView = new StillView(this);
    if (picture.isNull()) {
        stillView->hide();
        return;
    }
    stillView->setGeometry(rect());
    stillView->show();
    stillView->raise();
    stillView->update();
}

unsigned VideoSurface::setFormat(void **opaque, char *chroma, unsigned *width, unsigned *height,
                                 unsigned *pitches, unsigned *lines)
{
    auto *self = static_cast<VideoSurface *>(*opaque);
    if (*width == 0 || *height == 0 || *width > maxSide || *height > maxSide)
        return 0;
    std::memcpy(chroma, "RV32", 4);
    pitches[0] = *width * 4;
    lines[0] = *height;
    std::lock_guard guard(self->frameLock);
    self->frameWidth = *width;
    self->frameHeight = *height;
    self->buffer.assign(std::size_t(pitches[0]) * lines[0], 0);
    return 1;
}

void VideoSurface::cleanupFormat(void *opaque)
{
    auto *self = static_cast<VideoSurface *>(opaque);
    std::lock_guard guard(self->frameLock);
    self->buffer.clear();
    self->buffer.shrink_to_fit();
}

void *VideoSurface::lockFrame(void *opaque, void **planes)
{
    auto *self = static_cast<VideoSurface *>(opaque);
    // One buffer: libVLC writes a picture, then displays it, before it locks the next one.
    planes[0] = self->buffer.data();
    return nullptr;
}

void VideoSurface::displayFrame(void *opaque, void *)
{
    auto *self = static_cast<VideoSurface *>(opaque);
    {
        std::lock_guard guard(self->frameLock);
        QImage view(self->buffer.data(), int(self->frameWidth), int(self->frameHeight),
                    int(self->frameWidth * 4), QImage::Format_RGB32);
        self->frame = view.copy();
    }
    // One repaint request at a time; the main thread picks up the newest frame.
    if (!self->repaintPosted.exchange(true)) {
        QMetaObject::invokeMethod(
            self,
            [self] {
                self->repaintPosted = false;
                self->update();
            },
            Qt::QueuedConnection);
    }
}
