#include "shell/DarkAppearance.h"
#include "shell/ProjectVersion.h"
#include "common/MediaAlias.h"
#include "shell/QuitSignals.h"
#include "shell/Viewer.h"
#include "tools/ScratchFiles.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv)
{
    // The video surface must be an X11 window; prefer XWayland on Wayland desktops.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Only the video surface (and what must stack over it) needs a native window of its own.
    QApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrivan Media Viewer"));
    QApplication::setApplicationVersion(QString::fromLatin1(projectVersion));
    QApplication::setDesktopFileName(QStringLiteral("org.ostrivan.mediaviewer"));
    applyDarkAppearance();
    // Scratch folders of an earlier run that was killed or crashed; a running instance's own stay locked.
    removeStaleScratchDirectories(QDir::tempPath());
    const QuitSignals quitOnSignals;
    Viewer viewer;
    // From the bytes the desktop gave: a file name that is no UTF-8 would not survive QApplication::arguments().
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << mediaPathFromBytes(QByteArray(argv[i]));
    viewer.launch(arguments, QDir::currentPath());
    app.exec();
    return 0;
}
