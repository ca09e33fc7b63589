#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

/// Cancels a task given out by a Scheduler. Copies share the task; an empty
/// handle cancels nothing. Dropping a handle does not cancel the task.
class TaskHandle
{
public:
    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<bool> cancelled) : m_cancelled(std::move(cancelled)) {}

    void cancel() const
    {
        if (m_cancelled)
            *m_cancelled = true;
    }
    bool isCancelled() const { return m_cancelled && *m_cancelled; }
    bool isValid() const { return bool(m_cancelled); }

private:
    std::shared_ptr<bool> m_cancelled;
};

/// The seam for every timer and delayed task of the app. Each task holds its
/// owner weakly: once the owner is destroyed the task does nothing (and a
/// repeating task stops). Tasks run on the thread of the scheduler.
class Scheduler
{
public:
    using Task = std::function<void()>;

    virtual ~Scheduler() = default;

    /// Runs \a task once, \a delay from now, unless cancelled or \a owner is gone.
    virtual TaskHandle schedule(QObject *owner, std::chrono::milliseconds delay, Task task) = 0;

    /// Runs \a task every \a interval (first run one interval from now) until
    /// cancelled or \a owner is gone.
    virtual TaskHandle repeat(QObject *owner, std::chrono::milliseconds interval, Task task) = 0;

    /// Milliseconds since an arbitrary fixed start; monotonic.
    virtual qint64 elapsedMs() const = 0;
};
