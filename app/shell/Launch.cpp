/*
 * Starts and shuts down the Viewer. launch builds the menus, shows the window and wires its
 * signals. It then puts the VLC plugin location into the environment before the playback engine is
 * created, opens any file named on the command line, and starts a 200 ms refresh timer. terminate
 * runs on aboutToQuit: it stops the timer, asks running jobs to cancel, remembers the position,
 * detaches the engine from the transport and removes the preview folder.
 */
#include "shell/Viewer.h"

#include "inspector/ReviewPanel.h"
#include "shell/CommandLine.h"
#include "shell/MainWindow.h"
#include "playback/PluginPath.h"
#include "playback/VideoSurface.h"
#include "playback/VlcEngine.h"
#include "tools/ResourceDirectory.h"

#include <QCoreApplication>
#include <QLabel>
#include <QFile>
#include <QTimer>

void Viewer::launch(const QStringList &arguments, const QString &workingDirectory)
{
    // The dark appearance is applied by main before any widget exists.
    buildMenus();
    window->present(menus);
    launched = true;
    connectWindow();
    connectInspector();
    refreshControls();
    window->raise();
    window->activateWindow();
    // Runs before createPlayer, so VLC_PLUGIN_PATH is already set when the engine is created.
    exportPluginPath();
    createPlayer();
    showTransport();
    // With no usable argument the optional is empty, nothing is opened and the window keeps its
    // placeholder.
    if (const auto request = parseCommandLine(arguments, workingDirectory)) {
        if (request->mode == LaunchRequest::Mode::Smoke)
            smoke.url = request->path;
        openMedia(request->path);
    }
    startTimer();
    connect(qApp, &QCoreApplication::aboutToQuit, this, &Viewer::terminate);
}

void Viewer::exportPluginPath()
{
    const auto resources = resourceDirectory();
    if (!resources)
        return;
    // Without a resource directory or a plugin entry the environment is left as it is.
    if (const auto entry = vlcPluginEntry(*resources))
        qputenv("VLC_PLUGIN_PATH", QFile::encodeName(*entry));
}

void Viewer::createPlayer()
{
    auto engine = VlcEngine::create(*window->surface);
    // On failure the message goes into the video placeholder, and the transport still receives the
    // empty engine.
    if (engine)
        engine->setVolume(85);
    else
        window->empty->setText(QStringLiteral("The VLC playback engine could not start"));
    transport.setEngine(std::move(engine));
}

void Viewer::startTimer()
{
    timer = std::make_unique<QTimer>();
    timer->setInterval(200);
    connect(timer.get(), &QTimer::timeout, this, &Viewer::refresh);
    timer->start();
}

void Viewer::terminate()
{
    if (timer)
        timer->stop();
    jobs.requestCancellation();
    // The position is remembered before the transport detaches.
    rememberPosition();
    stopAndDetach();
    // Nothing runs after quitting, so the record of the shown preview stays; only its folder goes.
    effects.removePreviewFolder();
}

void Viewer::stopAndDetach()
{
    transport.detach();
}
