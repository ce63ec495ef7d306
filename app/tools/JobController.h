#pragma once

#include "tools/JobRunner.h"
#include "tools/ProgressWatch.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

class QTimer;
class StatusLine;

// The one job: at most one runs at a time. It owns the running job's record, reports its progress while it
// runs and its outcome on the status line.
class JobController final : public QObject {
    Q_OBJECT

public:
    explicit JobController(StatusLine &status, QObject *parent = nullptr);
    ~JobController() override;

    bool running() const { return job != nullptr; }
    // The running job's record; null when none runs.
    const std::shared_ptr<RenderJob> &current() const { return job; }

    // Runs `work(job)` in the background as the one job; on success `finish(value)` runs on the main thread
    // with what the work returned. Dropped while another job runs.
    template <typename Work, typename Finish>
    void startJob(const QString &status, Work work, Finish finish);

    // Marks a job as running and shows `status`; false while another job runs.
    bool begin(const QString &status);
    // Ends the running job: its failure on the status line, or `done` on success.
    void finish(const std::optional<JobFailure> &failure, const std::function<void()> &done);
    // The reviewer's Cancel: asks the job to stop and says so.
    void cancel();
    // Marks the running job cancelled and asks its child to stop, without waiting and without any message.
    void requestCancellation();

signals:
    void runningChanged(bool running);
    // The share done and time left of the running job, when its watched output allows an estimate.
    void progressChanged(std::optional<JobProgress> reading);
    // Just before the job's outcome is reported: whether it succeeded.
    void finishing(bool succeeded);

private:
    template <typename Work, typename Finish>
    void runJob(Work work, Finish finish);
    void readProgress();

    StatusLine &status;
    std::shared_ptr<RenderJob> job;
    std::unique_ptr<QTimer> progressTimer;
};

template <typename Work, typename Finish>
void JobController::startJob(const QString &text, Work work, Finish finish)
{
    if (!begin(text))
        return;
    if constexpr (std::is_void_v<std::invoke_result_t<Work &, RenderJob &>>) {
        runJob(
            [work = std::move(work)](RenderJob &running) mutable {
                work(running);
                return std::monostate{};
            },
            [finish = std::move(finish)](std::monostate) mutable { finish(); });
    } else {
        runJob(std::move(work), std::move(finish));
    }
}

template <typename Work, typename Finish>
void JobController::runJob(Work work, Finish finish)
{
    using Value = std::invoke_result_t<Work &, RenderJob &>;
    runJobInBackground(this, job, std::move(work), [this, finish = std::move(finish)](JobOutcome<Value> outcome) mutable {
        if (const auto *failure = std::get_if<JobFailure>(&outcome))
            this->finish(*failure, {});
        else
            this->finish(std::nullopt, [&] { finish(std::move(std::get<Value>(outcome))); });
    });
}
