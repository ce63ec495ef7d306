#include "FrameReader.h"

#include "support/TestSupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace numberedclip {

namespace {
constexpr int columns = 4;
constexpr int rows = 3;
constexpr int cell = 80;
} // namespace

QString make(const QString &directory, int fps, int seconds)
{
    const QString path = directory + QStringLiteral("/frames-%1fps.mkv").arg(fps);
    const QString grid = QStringLiteral("color=black:s=%1x%2:r=%3:d=%4,format=yuv420p,"
                                        "geq=lum='255*mod(floor(N/pow(2,floor(X/%5)+%6*floor(Y/%5))),2)':cb=128:cr=128")
                             .arg(width).arg(height).arg(fps).arg(seconds).arg(cell).arg(columns);
    // Lossless, with a short group of pictures so precise seeks decode little.
    const bool ok = testsupport::ffmpeg({"-f", "lavfi", "-i", grid, "-c:v", "libx264", "-qp", "0", "-preset",
                                         "ultrafast", "-g", "12", "-pix_fmt", "yuv420p", path});
    return ok ? path : QString();
}

int shownFrame(QWidget *surface)
{
    surface->window()->raise(); // other tests' windows open on the same display
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(surface->winId()).toImage();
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
