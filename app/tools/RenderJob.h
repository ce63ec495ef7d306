#pragma once

#include "tools/ProgressEstimate.h"

#include <chrono>
#include <mutex>
#include <sys/types.h>

// The running job's record, shared by the main thread and the job's background work.
// `active`, `cancelled` and `watched` are touched only under `lock`.
class RenderJob {
public:
    std::mutex lock;
    pid_t active = 0; // the child the process runner waits for; 0 between programs
    bool cancelled = false;
    std::chrono::steady_clock::time_point cancelledAt; // when `cancelled` was set: the grace counts from here
    ProgressStep watched; // the step whose output the progress bar follows; share 0 = none
    const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};
