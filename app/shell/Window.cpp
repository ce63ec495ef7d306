#include "shell/Viewer.h"

#include "inspector/InspectorKeyBindings.h"
#include "inspector/KeyActions.h"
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
    connect(window->openButton, &QPushButton::clicked, this, &Viewer::openFile);
    connect(window->toggle, &QPushButton::clicked, this, &Viewer::togglePlay);
    QSlider *seek = window->seek;
    connect(seek, &QSlider::sliderReleased, this, &Viewer::seekToPosition);
    // Keyboard steps move the value without a press: one seek each.
    connect(seek, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
            QMetaObject::invokeMethod(this, &Viewer::seekToPosition, Qt::QueuedConnection);
    });
    connectPlaybackControls();
}

void Viewer::connectInspector()
{
    ReviewPanel *panel = inspector;
    connect(panel->mark, &QPushButton::clicked, this, &Viewer::markTime);
    connect(panel->save, &QPushButton::clicked, this, &Viewer::saveNote);
    connect(panel->note, &QLineEdit::returnPressed, this, &Viewer::saveNote);
    connect(panel->edit, &QPushButton::clicked, this, &Viewer::editNote);
    connect(panel->remove, &QPushButton::clicked, this, &Viewer::deleteNote);
    connect(panel->jump, &QPushButton::clicked, this, &Viewer::jumpToNote);
    connect(panel->notesTable, &QTableView::doubleClicked, this, &Viewer::jumpToNote);
    connect(panel->exportNotes, &QComboBox::activated, this, &Viewer::exportNotes);
    connect(panel->effect, &QComboBox::activated, this, &Viewer::effectChanged);
    connect(panel->previewEffect, &QPushButton::clicked, this, &Viewer::previewEffect);
    connect(panel->exportEffect, &QPushButton::clicked, this, &Viewer::exportEffect);
    connect(panel->original, &QPushButton::clicked, this, &Viewer::showOriginal);
    connect(panel->language, &QComboBox::activated, this, &Viewer::languageChanged);
    connect(panel->transcribe, &QPushButton::clicked, this, &Viewer::analyzeSpeech);
    connect(panel->saveSRT, &QPushButton::clicked, this, &Viewer::exportSRT);
    connect(panel->previewClip, &QPushButton::clicked, this, &Viewer::previewClip);
    connect(panel->exportClip, &QPushButton::clicked, this, &Viewer::exportClip);
    connect(panel->cancel, &QPushButton::clicked, this, &Viewer::cancelJob);
    QPointer<Viewer> self(this);
    panel->selectionChanged = [self] {
        if (self)
            self->refreshControls();
    };
    connectInspectorKeys();
}

void Viewer::connectInspectorKeys()
{
    ReviewPanel *panel = inspector;
    for (const InspectorKeyBinding &binding : inspectorKeyBindings()) {
        QWidget *place = binding.place == KeyPlace::NotesTable   ? static_cast<QWidget *>(panel->notesTable)
                         : binding.place == KeyPlace::ClipsTable ? static_cast<QWidget *>(panel->clipsTable)
                                                                 : static_cast<QWidget *>(panel->note);
        std::function<void()> action;
        switch (binding.command) {
        case InspectorCommand::JumpToNote:
            action = [this] { jumpToNote(); };
            break;
        case InspectorCommand::EditNote:
            action = [this] { editNote(); };
            break;
        case InspectorCommand::DeleteNote:
            action = [this] { deleteNote(); };
            break;
        case InspectorCommand::PreviewClip:
            action = [this] { previewClip(); };
            break;
        case InspectorCommand::CloseNoteEditor:
            action = [this] { notesActions.closeNoteEditor(); };
            break;
        }
        KeyActions::on(place)->bind(binding.key, std::move(action));
    }
}

bool Viewer::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == window->surface || watched == window->empty) && event->type() == QEvent::MouseButtonDblClick) {
        toggleFullScreen();
        return true;
    }
    if (watched == window.get()) {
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
