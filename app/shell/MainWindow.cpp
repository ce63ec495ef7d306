#include "shell/MainWindow.h"

#include "inspector/ReviewPanel.h"
#include "common/Colours.h"
#include "shell/ElidingLabel.h"
#include "shell/NoteSlider.h"
#include "playback/VideoSurface.h"
#include "tools/ResourceDirectory.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>

namespace {

QLabel *label(const QString &text)
{
    auto *l = new QLabel(text);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    widget->setPalette(p);
}

void setPixelFont(QWidget *widget, int pixels, QFont::Weight weight, bool fixedDigits = false)
{
    QFont font = fixedDigits ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : widget->font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    widget->setFont(font);
}

// The rounded dark box behind the video surface.
class VideoBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours::videoBox);
        painter.drawRoundedRect(rect(), 8, 8);
    }
};

class SeekSliderStyle : public QProxyStyle {
public:
    SeekSliderStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

MainWindow::MainWindow(int seekRange, NotesModel &notes, SpeechModel &speech)
{
    setWindowTitle(QStringLiteral("Ostrivan Media Viewer"));
    setAcceptDrops(true);

    auto *central = new QWidget;
    auto *root = new QVBoxLayout(central);
    root->setContentsMargins(24, 20, 24, 20);
    root->setSpacing(14);

    // Top bar: mark, heading, spacer, open button.
    auto *mark = new QLabel;
    mark->setFixedSize(35, 35);
    mark->setAccessibleName(QString());
    if (const auto resources = resourceDirectory()) {
        const QPixmap image(*resources + QStringLiteral("/ViewerMark.png"));
        if (!image.isNull())
            mark->setPixmap(image.scaled(35, 35, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    heading = label(QStringLiteral("Ostrivan Media Viewer"));
    setPixelFont(heading, 20, QFont::DemiBold);
    setTextColour(heading, colours::heading);
    openButton = new QPushButton(QStringLiteral("Open File…"));
    openButton->setAccessibleName(QStringLiteral("Open File…"));
    QPalette accent = openButton->palette();
    accent.setColor(QPalette::Button, colours::accent);
    accent.setColor(QPalette::ButtonText, colours::accentText);
    openButton->setPalette(accent);
    topBar = new QWidget;
    auto *topRow = new QHBoxLayout(topBar);
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->setSpacing(12);
    topRow->addWidget(mark, 0, Qt::AlignVCenter);
    topRow->addWidget(heading, 0, Qt::AlignVCenter);
    topRow->addStretch(1);
    topRow->addWidget(openButton, 0, Qt::AlignVCenter);
    root->addWidget(topBar);

    filename = new ElidingLabel(QStringLiteral("No file open"));
    setTextColour(filename, colours::mutedText);
    root->addWidget(filename);

    // Video box: the surface fills it, the placeholder sits centred in front of it.
    auto *videoBox = new VideoBox;
    videoBox->setMinimumHeight(260);
    surface = new VideoSurface;
    // A click on the picture takes the keys back from a text field; saving a note returns the focus here.
    surface->setFocusPolicy(Qt::ClickFocus);
    empty = label(QStringLiteral("Open a video or audio file"));
    auto *overlay = new QGridLayout(videoBox);
    overlay->setContentsMargins(0, 0, 0, 0);
    overlay->addWidget(surface, 0, 0);
    overlay->addWidget(empty, 0, 0, Qt::AlignCenter);
    setPixelFont(empty, 20, QFont::Medium);
    setTextColour(empty, colours::mutedText);
    empty->setAlignment(Qt::AlignCenter);
    if (VideoSurface::drawsNatively()) {
        // Over a native video window only another native window shows, so the placeholder gets one with
        // the box's own colour behind its text.
        empty->setAttribute(Qt::WA_NativeWindow);
        empty->setAutoFillBackground(true);
        QPalette box = empty->palette();
        box.setColor(QPalette::Window, colours::videoBox);
        empty->setPalette(box);
        empty->setContentsMargins(12, 6, 12, 6);
    }
    empty->raise();

    // Transport row.
    toggle = new QPushButton(QStringLiteral("Play"));
    toggle->setAccessibleName(QStringLiteral("Play"));
    toggle->setFixedWidth(72);
    toggle->setEnabled(false);
    seek = new NoteSlider;
    seek->setRange(0, seekRange);
    seek->setValue(0);
    seek->setAccessibleName(QStringLiteral("Playback position"));
    seek->setMinimumWidth(minimumSeekWidth);
    seek->setEnabled(false);
    seek->setTracking(false);
    // A click on the groove puts the handle there and counts as a press, so it seeks once on release too.
    auto *absoluteClicks = new SeekSliderStyle;
    absoluteClicks->setParent(seek);
    seek->setStyle(absoluteClicks);
    // Keyboard steps of 1% (arrows) or 10% (page keys).
    seek->setSingleStep(seekRange / 100);
    seek->setPageStep(seekRange / 10);
    elapsed = label(QStringLiteral("0:00 / 0:00"));
    setPixelFont(elapsed, 12, QFont::Medium, true);
    setTextColour(elapsed, colours::mutedText);
    elapsed->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // The label's accessible name is its text, so a screen reader reads the timecode itself.
    timecode = label(QStringLiteral("00:00:00:00"));
    timecode->setAccessibleDescription(QStringLiteral("Timecode and frame number"));
    setPixelFont(timecode, 12, QFont::Medium, true);
    setTextColour(timecode, colours::heading);
    timecode->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Shortened rather than taking the position slider's room when the window is narrow.
    badge = new ElidingLabel;
    badge->setTextInteractionFlags(Qt::NoTextInteraction);
    setPixelFont(badge, 12, QFont::DemiBold);
    setTextColour(badge, colours::accent);
    badge->setMinimumWidth(badge->fontMetrics().horizontalAdvance(QStringLiteral("Muted"))); // one word whole

    mute = new QPushButton(QStringLiteral("Mute"));
    mute->setAccessibleName(QStringLiteral("Mute"));
    mute->setCheckable(true);
    mute->setFixedWidth(60);
    volume = new QSlider(Qt::Horizontal);
    volume->setRange(0, 100);
    volume->setValue(85);
    volume->setMinimumWidth(48);
    volume->setMaximumWidth(90);
    volume->setAccessibleName(QStringLiteral("Volume"));
    volume->setToolTip(QStringLiteral("Volume"));
    auto *transport = new QHBoxLayout;
    transport->setSpacing(12);
    transport->addWidget(toggle, 0, Qt::AlignVCenter);
    transport->addWidget(seek, 1, Qt::AlignVCenter);
    // The timecode sits under the elapsed label so the row still fits the window's minimum width.
    auto *times = new QVBoxLayout;
    times->setSpacing(2);
    times->addWidget(elapsed, 0, Qt::AlignRight);
    times->addWidget(timecode, 0, Qt::AlignRight);
    transport->addLayout(times);
    transport->addWidget(badge, 0, Qt::AlignVCenter);
    transport->addWidget(mute, 0, Qt::AlignVCenter);
    transport->addWidget(volume, 0, Qt::AlignVCenter);

    auto *playerColumn = new QVBoxLayout;
    playerColumn->setSpacing(12);
    playerColumn->addWidget(videoBox, 1);
    playerColumn->addLayout(transport);

    inspector = new ReviewPanel(notes, speech);
    inspector->setFixedWidth(356);
    auto *content = new QHBoxLayout;
    content->setSpacing(14);
    content->addLayout(playerColumn, 1);
    content->addWidget(inspector);
    root->addLayout(content, 1);

    setCentralWidget(central);

    // Below the row's minimum the layout squeezes every control, the slider too; so the window's minimum holds
    // the row with a ten-hour file's times, a six-digit frame number and a badge.
    const QString shownTimes[] = {elapsed->text(), timecode->text()};
    elapsed->setText(QStringLiteral("00:00:00 / 00:00:00"));
    timecode->setText(QStringLiteral("00:00:00:00 · #000000"));
    ensurePolished(); // the style's sizes, as shown
    setMinimumSize(std::max(810, minimumSizeHint().width()), 550);
    badge->hide();
    elapsed->setText(shownTimes[0]);
    timecode->setText(shownTimes[1]);
}

void MainWindow::present(QMenuBar *menus)
{
    setMenuBar(menus);
    resize(1110, 660 + menuBar()->sizeHint().height());
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
}

void MainWindow::showVideoOnly(bool on)
{
    topBar->setVisible(!on);
    filename->setVisible(!on);
    inspector->setVisible(!on);
    if (menuBar())
        menuBar()->setVisible(!on);
    if (on)
        showFullScreen();
    else
        showNormal();
}
