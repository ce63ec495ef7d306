/*
 * Makes and reads numbered clips, whose every frame draws its own index as a grid of black and
 * white cells. make renders a clip with ffmpeg, shownFrame grabs the window under the surface, and
 * frameIndex turns the grabbed cells back into a frame number.
 */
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

int shownFrame(QWidget *surface, QSize shape)
{
    surface->window()->raise(); // other tests' windows open on the same display
    return frameIndex(QGuiApplication::primaryScreen()->grabWindow(surface->winId()).toImage(), shape);
}

int frameIndex(const QImage &shot, QSize shape)
{
    // -1 means no readable frame, as in the mid-grey case below.
    if (shot.isNull() || shape.isEmpty())
        return -1;
    // libVLC fits the picture into the surface keeping its shape, centred.
    const double scale = std::min(double(shot.width()) / shape.width(), double(shot.height()) / shape.height());
    const double left = (shot.width() - shape.width() * scale) / 2;
    const double top = (shot.height() - shape.height() * scale) / 2;
    const double cellWidth = double(shape.width()) / columns, cellHeight = double(shape.height()) / rows;
    int frame = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int x = int(left + (c + 0.5) * cellWidth * scale);
            const int y = int(top + (r + 0.5) * cellHeight * scale);
            const int grey = qGray(shot.pixel(x, y));
            // A mid-grey cell means no clean frame, for instance a blend or a scaled edge, so the
            // picture is not read.
            if (grey > 60 && grey < 190)
                return -1;
            // The cells are bits in row-major order: a bright cell at row 1, column 2 with 4
            // columns sets bit 6.
            if (grey >= 190)
                frame |= 1 << (r * columns + c);
        }
    }
    return frame;
}

} // namespace numberedclip
