#pragma once

#include <QMainWindow>

class QLabel;
class QMenuBar;
class QPushButton;
class QSlider;
class NoteSlider;
class NotesModel;
class SpeechModel;
class ReviewPanel;
class VideoSurface;

// The main window's controls and their layout: top bar, file name, video box, transport row, inspector.
// It holds no behaviour; the Viewer wires the controls and decides their states.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(int seekRange, NotesModel &notes, SpeechModel &speech);

    // The position slider never gets narrower than this, whatever the window's size.
    static constexpr int minimumSeekWidth = 160;

    VideoSurface *surface = nullptr; // what the player draws into
    QPushButton *openButton = nullptr;
    QLabel *heading = nullptr;
    QLabel *filename = nullptr;
    QLabel *empty = nullptr; // placeholder over the video; also shows playback messages
    QLabel *elapsed = nullptr;
    QLabel *timecode = nullptr; // frame-accurate timecode and frame number
    QLabel *badge = nullptr;    // speed other than 1x, muted; hidden when neither
    NoteSlider *seek = nullptr; // 0..seekRange stands for the position 0..1
    QPushButton *toggle = nullptr;
    QPushButton *mute = nullptr; // checkable: checked while muted
    QSlider *volume = nullptr;   // 0..100
    ReviewPanel *inspector = nullptr;

    // Takes the menu bar, sizes and centres the window on the primary screen and shows it.
    void present(QMenuBar *menus);
    // Full screen with only the video and the transport row, or back to the whole window.
    void showVideoOnly(bool on);

private:
    QWidget *topBar = nullptr;
};
