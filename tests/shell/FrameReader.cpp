#include "FrameReader.h"

#include "support/TestSupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace numberedclip {

QString make(const QString &directory, int fps, int seconds)
{
    const QString path = directory + QStringLiteral("/frames-%1fps.mkv").arg(fps);
    return testsupport::ffmpeg(recipe(fps, seconds) << path) ? path : QString();
}

int shownFrame(QWidget *surface)
{
    surface->window()->raise(); // other tests' windows open on the same display
    return frameIndex(QGuiApplication::primaryScreen()->grabWindow(surface->winId()).toImage());
}

int frameIndex(const QImage &shot)
{
    if (shot.isNull())
        return -1;
    // libVLC fits the picture into the surface keeping its shape, centred.
    const double scale = std::min(double(shot.width()) / width, double(shot.height()) / height);
    const double left = (shot.width() - width * scale) / 2;
    const double top = (shot.height() - height * scale) / 2;
    int frame = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int x = int(left + (c * cell + cell / 2) * scale);
            const int y = int(top + (r * cell + cell / 2) * scale);
            const int grey = qGray(shot.pixel(x, y));
            if (grey > 60 && grey < 190)
                return -1;
            if (grey >= 190)
                frame |= 1 << (r * columns + c);
        }
    }
    return frame;
}

} // namespace numberedclip
