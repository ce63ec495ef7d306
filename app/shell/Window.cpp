#include "shell/Viewer.h"

#include "inspector/ReviewPanel.h"
#include "shell/DroppedFile.h"
#include "shell/MainWindow.h"
#include "shell/NoteSlider.h"
#include "playback/VideoSurface.h"

#include <QComboBox>
#include <QLabel>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTableView>

void Viewer::connectWindow()
{
    window->installEventFilter(this);
    connect(window->toggle, &QPushButton::clicked, this, &Viewer::togglePlay);
    QSlider *seek = window->seek;
    connect(seek, &QSlider::sliderReleased, this, &Viewer::seekToPosition);
    // Dragging shows frames as it goes; the player moves once, on release.
    connect(seek, &QSlider::sliderMoved, this, [this](int value) { transport.scrubTo(double(value) / double(seekRange)); });
    // Keyboard steps move the value without a press: one seek each.
    connect(seek, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
            QMetaObject::invokeMethod(this, &Viewer::seekToPosition, Qt::QueuedConnection);
    });
    connectPlaybackControls();
}

bool Viewer::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == window->surface || watched == window->empty) && event->type() == QEvent::MouseButtonDblClick) {
        toggleFullScreen();
        return true;
    }
    if (watched == window.get()) {
        // Closing the window quits: while a job runs, only once the reviewer agrees to cancel it.
        if (event->type() == QEvent::Close && jobs.running() && !quitConfirmed) {
            event->ignore();
            askToQuit();
            return true;
        }
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto *drag = static_cast<QDropEvent *>(event);
            if (!jobs.running() && drag->mimeData()->hasUrls() && droppedFile(drag->mimeData()->urls()))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            if (drop->mimeData()->hasUrls()) {
                openDroppedFiles(drop->mimeData()->urls());
                drop->acceptProposedAction();
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void Viewer::openDroppedFiles(const QList<QUrl> &urls)
{
    // The same guards as the Open panel: no job running, and exactly one file.
    if (jobs.running() || !launched)
        return;
    if (const auto path = droppedFile(urls))
        openMedia(*path);
}
