#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

// Clips whose every frame draws its own index as a 4 x 3 grid of black and white cells (bit i in cell i,
// row by row), losslessly encoded, and the reader of that index from what the X server shows.
namespace numberedclip {

constexpr int width = 320;
constexpr int height = 240;

// Makes `seconds` of such a clip at `fps` frames per second in `directory`; empty when FFmpeg failed.
QString make(const QString &directory, int fps, int seconds);

// The frame index in the picture that `surface` shows now, read from a grab of its X window; -1 when the
// picture is not a clean grid (no video yet, or a frame being drawn).
int shownFrame(QWidget *surface);

} // namespace numberedclip
