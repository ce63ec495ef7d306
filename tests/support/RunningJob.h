#pragma once

#include "tools/JobController.h"

// A job that holds the viewer busy, as a render does, until the scope ends; it then finishes without its
// done step, as a job that failed would.
class RunningJob {
public:
    explicit RunningJob(JobController &jobs) : jobs(jobs) { jobs.begin(QStringLiteral("Rendering…")); }
    ~RunningJob() { jobs.finish(std::nullopt, {}); }
    RunningJob(const RunningJob &) = delete;
    RunningJob &operator=(const RunningJob &) = delete;

private:
    JobController &jobs;
};
