#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QImage;
class QWidget;

// Clips whose every frame draws its own index as a 4 x 3 grid of black and white cells (bit i in cell i,
// row by row), losslessly encoded, and the reader of that index from what the X server shows.
namespace numberedclip {

constexpr int width = 320;
constexpr int height = 240;
constexpr int columns = 4;
constexpr int rows = 3;
constexpr int cell = 80;

// FFmpeg's input arguments for `seconds` of such a clip at `rate` frames per second ("25", "30000/1001").
inline QStringList source(const QString &rate, int seconds)
{
    const QString grid = QStringLiteral("color=black:s=%1x%2:r=%3:d=%4,format=yuv420p,"
                                        "geq=lum='255*mod(floor(N/pow(2,floor(X/%5)+%6*floor(Y/%5))),2)':cb=128:cr=128")
                             .arg(width).arg(height).arg(rate).arg(seconds).arg(cell).arg(columns);
    return {"-f", "lavfi", "-i", grid};
}

// FFmpeg's arguments, before the output path, for `seconds` of such a clip at `fps` frames per second:
// lossless, with a short group of pictures so precise seeks decode little.
inline QStringList recipe(int fps, int seconds)
{
    return source(QString::number(fps), seconds)
           + QStringList{"-c:v", "libx264", "-qp", "0", "-preset", "ultrafast", "-g", "12", "-pix_fmt", "yuv420p"};
}

// Makes `seconds` of such a clip at `fps` frames per second in `directory`; empty when FFmpeg failed.
QString make(const QString &directory, int fps, int seconds);

// The frame index a picture of such a clip shows, fitted into `picture` keeping its shape and centred; -1 when
// it is not a clean grid. `shape`: the clip's own size, when it was scaled to another shape (the grid then fills
// it all).
int frameIndex(const QImage &picture, QSize shape = {width, height});

// The frame index in the picture that `surface` shows now, read from a grab of its X window; -1 when the
// picture is not a clean grid (no video yet, or a frame being drawn).
int shownFrame(QWidget *surface, QSize shape = {width, height});

} // namespace numberedclip
