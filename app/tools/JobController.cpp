/*
 * Allows one job at a time and ties it to the status line: begin creates the job, sets the status,
 * starts a 200 ms progress poll and signals running; finish drops the job, stops polling, reports
 * the failure or runs the completion, then signals it stopped.
 */
#include "tools/JobController.h"

#include "common/StatusLine.h"
#include "tools/JobMessages.h"
#include "tools/ProcessRunner.h"

#include <QTimer>

JobController::JobController(StatusLine &status, QObject *parent) : QObject(parent), status(status) {}

JobController::~JobController() = default;

bool JobController::begin(const QString &text)
{
    if (job)
        return false;
    job = std::make_shared<RenderJob>();
    status.set(text);
    // Made and connected once, so later jobs restart it without adding a second connection.
    if (!progressTimer) {
        progressTimer = std::make_unique<QTimer>();
        progressTimer->setInterval(200);
        connect(progressTimer.get(), &QTimer::timeout, this, &JobController::readProgress);
    }
    progressTimer->start();
    emit runningChanged(true);
    return true;
}

void JobController::readProgress()
{
    emit progressChanged(job ? observeProgress(*job) : std::nullopt);
}

void JobController::finish(const std::optional<JobFailure> &failure, const std::function<void()> &done)
{
    job.reset();
    if (progressTimer)
        progressTimer->stop();
    // Listeners hear success or failure before the status changes or `done` runs.
    emit finishing(!failure);
    if (failure)
        status.set(failure->cancelled ? jobCancelledMessage : failure->message);
    else if (done)
        done();
    emit runningChanged(false);
}

void JobController::cancel()
{
    requestCancellation();
    status.set(cancellingStatus);
}

void JobController::requestCancellation()
{
    // Without a job nothing is cancelled, yet cancel still shows the cancelling status.
    if (job)
        cancelRenderJob(*job);
}
