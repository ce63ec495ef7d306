#include "shell/Viewer.h"

#include "inspector/BusySpinner.h"
#include "inspector/ReviewPanel.h"
#include "tools/ProcessRunner.h"
#include "tools/ToolFinder.h"

std::optional<EffectRender> Viewer::makeEffectRender()
{
    // Looked up on every action, so a tool installed while the application runs is found next time.
    const auto found = findEffectRender();
    if (found.message)
        inspector->setStatus(*found.message);
    return found.value;
}

std::optional<SpeechEngine> Viewer::makeSpeechEngine()
{
    const auto found = findSpeechEngine();
    if (found.message)
        inspector->setStatus(*found.message);
    return found.value;
}

bool Viewer::beginJob(const QString &status)
{
    if (job)
        return false;
    job = std::make_shared<RenderJob>();
    inspector->setStatus(status);
    inspector->spinner->show();
    refreshControls();
    return true;
}

void Viewer::finishJob(const std::optional<JobFailure> &failure, const std::function<void()> &finish)
{
    job.reset();
    inspector->spinner->hide();
    if (failure)
        inspector->setStatus(failure->cancelled ? QStringLiteral("Job cancelled.") : failure->message);
    else if (finish)
        finish();
    refreshControls();
}

void Viewer::cancelJob()
{
    requestJobCancellation();
    inspector->setStatus(QStringLiteral("Cancelling…"));
}

// Marks the running job cancelled and asks its child to stop, without waiting and without any message.
void Viewer::requestJobCancellation()
{
    if (job)
        cancelRenderJob(*job);
}
