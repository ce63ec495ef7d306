// Takes the README and review screenshots: ov_screenshot_tool OUTPUT_DIR [MEDIA]
// Runs the real window (under Xvfb in scripts/screenshots.sh) with dialogs that are never shown. Notes it writes
// go to the data directory of the environment; the script points that at a temporary directory.
#include "FakeDialogs.h"
#include "ViewerProbe.h"
#include "inspector/ReviewPanel.h"
#include "notes/ReviewerName.h"
#include "shell/CommandCatalogue.h"
#include "shell/DarkAppearance.h"
#include "shell/ResumePoints.h"
#include "shell/Viewer.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSlider>
#include <QScreen>
#include <QSlider>
#include <QTableView>
#include <QTabBar>
#include <QTest>
#include <cstdio>

namespace {

bool save(Viewer &viewer, const QString &path)
{
    QTest::qWait(600);
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(probe(viewer).window->winId());
    const bool ok = !shot.isNull() && shot.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: ov_screenshot_tool OUTPUT_DIR [MEDIA]\n");
        return 2;
    }
    applyDarkAppearance();
    const QString out = QDir(args[1]).absolutePath();
    QDir().mkpath(out);
    bool ok = true;
    {
        Viewer viewer(std::make_unique<FakeDialogs>());
        viewer.launch({}, QDir::currentPath());
        ok = save(viewer, out + "/empty.png") && ok;
        probe(viewer).window->resize(probe(viewer).window->minimumSize());
        ok = save(viewer, out + "/minimum-size.png") && ok;
        viewer.terminate();
    }
    if (args.size() == 3) {
        forgetResumePoints(); // the pictures show the media playing from its start
        Viewer viewer(std::make_unique<FakeDialogs>());
        viewer.launch({"--open", args[2]}, QDir::currentPath());
        if (!QTest::qWaitFor([&] { return probe(viewer).toggle->text() == "Pause" && probe(viewer).transport.mediaHasVideo(); }, 15000)) {
            std::fprintf(stderr, "the media did not start playing\n");
            return 1;
        }
        // Two notes written through the ordinary actions, as a reviewer would: one ticked off, one over a range.
        storeReviewerName(QStringLiteral("Dana Reviewer"));
        QTest::qWait(1200);
        viewer.markTime();
        probe(viewer).inspector->note->setText(QStringLiteral("Colours look cold here; try warming the shadows."));
        viewer.saveNote();
        probe(viewer).inspector->notesTable->selectRow(0);
        viewer.runCommand(CommandId::ToggleDone);
        viewer.togglePlay();
        QTest::qWait(1200);
        viewer.runCommand(CommandId::MarkIn);
        viewer.togglePlay();
        QTest::qWait(1500);
        viewer.runCommand(CommandId::MarkOut);
        QTest::qWait(300);
        probe(viewer).inspector->note->setText(QStringLiteral("Background hiss under the dialogue: try the cleanup effect."));
        viewer.saveNote();
        viewer.togglePlay();
        QTest::qWait(1200);
        {
            // The transport row alone: note ticks, elapsed time and timecode, volume and mute.
            QTest::qWait(600);
            QWidget *row = probe(viewer).toggle->parentWidget();
            const QPoint from = probe(viewer).toggle->mapTo(row, QPoint(0, 0)) - QPoint(8, 12);
            const QPoint to = probe(viewer).volume->mapTo(row, QPoint(probe(viewer).volume->width(), probe(viewer).volume->height())) + QPoint(8, 12);
            const QPixmap shot = row->grab(QRect(from, to));
            const QString path = out + "/transport.png";
            const bool saved = !shot.isNull() && shot.save(path);
            std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
            ok = saved && ok;
        }
        const char *names[] = {"playing-notes.png", "playing-effects.png", "playing-speech.png"};
        for (int tab = 0; tab < 3; ++tab) {
            probe(viewer).inspector->tabs->setCurrentIndex(tab);
            ok = save(viewer, out + "/" + names[tab]) && ok;
        }
        // The keyboard focus ring on a slider and on the notes table.
        ReviewPanel *panel = probe(viewer).inspector;
        panel->tabs->setCurrentIndex(0);
        probe(viewer).seek->setFocus(Qt::TabFocusReason);
        ok = save(viewer, out + "/focus-slider.png") && ok;
        panel->notesTable->selectRow(0);
        panel->notesTable->setFocus(Qt::TabFocusReason);
        ok = save(viewer, out + "/focus-notes-table.png") && ok;
        // 200 notes, some on several lines, narrowed by the filter.
        const QStringList variety{QStringLiteral("Café scene: the grade looks cold"),
                                  QStringLiteral("Dialogue too quiet\nunder the music"),
                                  QStringLiteral("CAFE sign flickers in the background"),
                                  QStringLiteral("Cut a little earlier"), QStringLiteral("Check the subtitles here")};
        ReviewNotes many;
        for (int i = 0; i < 200; ++i)
            many.append(ReviewNote{QUuid::createUuid(), i * 1500, QStringLiteral("#%1 ").arg(i + 1) + variety[i % variety.size()]});
        probe(viewer).notes.setNotes(many);
        panel->noteFilter->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(panel->noteFilter, QStringLiteral("cafe"));
        ok = save(viewer, out + "/filtered-200-notes.png") && ok;
        viewer.terminate();
    }
    return ok ? 0 : 1;
}
