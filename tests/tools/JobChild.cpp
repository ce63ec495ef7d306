// Runs one job whose program is `script` (given `pids` as its argument), in a scratch directory of its own made
// in `scratchParent`. Once the script has written `pids`: "kill" waits to be killed; "quit" cancels the job and
// quits, so the exit waits for it. Used by the tests of children outliving the application.
#include "tools/JobRunner.h"
#include "tools/ProcessRunner.h"
#include "tools/ScratchFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5)
        return 2;
    const QByteArray mode = argv[1];
    const QString script = QString::fromLocal8Bit(argv[2]);
    const QString pids = QString::fromLocal8Bit(argv[3]);
    const QString scratch = makeScratchDirectory(QString::fromLocal8Bit(argv[4]));
    auto job = std::make_shared<RenderJob>();
    runJobInBackground(
        &app, job,
        [=](RenderJob &running) {
            runTool(script, {pids}, scratch + QStringLiteral("/effect.log"), running);
            return true;
        },
        [](JobOutcome<bool>) { QCoreApplication::quit(); });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!QFileInfo::exists(pids))
            return;
        poll.stop();
        if (mode == "quit") {
            cancelRenderJob(*job);
            QCoreApplication::quit();
        }
    });
    poll.start(10);
    return app.exec();
}
